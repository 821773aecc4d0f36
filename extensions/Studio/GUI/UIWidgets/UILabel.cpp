/*
 * Draws a text in a system font and keeps it fitted to the widget. Changes to the text, font,
 * alignment or widget size end in one fit step, which lays the text out, scales the renderer and
 * records the resulting scales as the normal ones. The press callbacks work from those recorded
 * scales, so the fit has to run before a press can enlarge the text by the right amount. Text and
 * alignment live in the renderer alone, whereas the font name and size are also kept in the
 * widget.
 */
#include "extensions/Studio/GUI/UIWidgets/UILabel.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIRendererFit.h"

namespace lantern {
namespace ui {

Label::Label()
    : _touchScaleChangeEnabled(false), _normalScaleX(1.0f), _normalScaleY(1.0f), _fontName("Thonburi"),
      _fontSize(10), _pressedScaleOffset(0.5f), _labelRenderer(nullptr)
{
}

Label::~Label() {}

Label* Label::create()
{
    return ccCreateIfInit<Label>([](Label* label) { return label->init(); });
}

CCObject* Label::createInstance() { return create(); }

bool Label::init() { return Widget::init(); }

void Label::initRenderer()
{
    _labelRenderer = CCLabelTTF::create();
    // CCNode's version is called directly, which bypasses an override in Widget; z-order -1 draws
    // the text beneath children at 0 and above.
    CCNode::addChild(_labelRenderer, -1, -1);
}

// A label made without init has no renderer: its setters do nothing and its getters give
// defaults.

void Label::setText(const std::string& text)
{
    if (!_labelRenderer)
        return;
    _labelRenderer->setString(text.c_str());
    labelScaleChangedWithSize();
}

const char* Label::getStringValue() { return _labelRenderer ? _labelRenderer->getString() : ""; }

// Goes through the getter, so a label without a renderer gives 0. Bytes are counted, not
// characters: "é" in UTF-8 counts as 2.
int Label::getStringLength() { return static_cast<int>(std::string(getStringValue()).size()); }

void Label::setFontSize(int size)
{
    // Stored ahead of the renderer check, so getFontSize reports the size even when there is
    // nothing to draw with.
    _fontSize = size;
    if (!_labelRenderer)
        return;
    _labelRenderer->setFontSize(static_cast<float>(size));
    labelScaleChangedWithSize();
}

int Label::getFontSize() { return _fontSize; }

void Label::setFontName(const std::string& name)
{
    _fontName = name;
    if (!_labelRenderer)
        return;
    _labelRenderer->setFontName(name.c_str());
    labelScaleChangedWithSize();
}

const char* Label::getFontName() { return _fontName.c_str(); }

void Label::setTextAreaSize(const CCSize& size)
{
    if (!_labelRenderer)
        return;
    _labelRenderer->setDimensions(size);
    labelScaleChangedWithSize();
}

CCSize Label::getTextAreaSize() { return _labelRenderer ? _labelRenderer->getDimensions() : CCSizeZero; }

void Label::setTextHorizontalAlignment(CCTextAlignment alignment)
{
    if (!_labelRenderer)
        return;
    _labelRenderer->setHorizontalAlignment(alignment);
    labelScaleChangedWithSize();
}

CCTextAlignment Label::getTextHorizontalAlignment()
{
    return _labelRenderer ? _labelRenderer->getHorizontalAlignment() : kCCTextAlignmentLeft;
}

void Label::setTextVerticalAlignment(CCVerticalTextAlignment alignment)
{
    if (!_labelRenderer)
        return;
    _labelRenderer->setVerticalAlignment(alignment);
    labelScaleChangedWithSize();
}

CCVerticalTextAlignment Label::getTextVerticalAlignment()
{
    return _labelRenderer ? _labelRenderer->getVerticalAlignment() : kCCVerticalTextAlignmentTop;
}

void Label::setTouchScaleChangeEnabled(bool enabled) { _touchScaleChangeEnabled = enabled; }

bool Label::isTouchScaleChangeEnabled() { return _touchScaleChangeEnabled; }

void Label::setAnchorPoint(const CCPoint& point)
{
    CCNode::setAnchorPoint(point);
    if (_labelRenderer)
        _labelRenderer->setAnchorPoint(point);
}

// The renderer's own size, which in cocos2d leaves out its scale: a text 100 wide drawn at scale 2
// still reports 100.
const CCSize& Label::getContentSize() const { return _labelRenderer ? _labelRenderer->getContentSize() : _size; }

CCNode* Label::getVirtualRenderer() { return _labelRenderer; }

std::string Label::getDescription() const { return "Label"; }

void Label::onSizeChanged()
{
    Widget::onSizeChanged();
    labelScaleChangedWithSize();
}

void Label::labelScaleChangedWithSize()
{
    if (!_labelRenderer)
        return;
    // Natural size while the size is ignored, else laid out in the widget's box.
    _labelRenderer->setDimensions(_ignoreSize ? CCSizeZero : _size);
    // The dimensions above must be set first, since they change the extent being fitted. On
    // success the scales are read back for the press callbacks.
    if (adaptRendererToWidget(_labelRenderer, _ignoreSize, _size))
    {
        _normalScaleX = _labelRenderer->getScaleX();
        _normalScaleY = _labelRenderer->getScaleY();
    }
    else if (_ignoreSize)
    {
        // No fit was made but the natural size applies, so a release returns to scale 1.
        _normalScaleX = _normalScaleY = 1.0f;
    }
    // A renderer without extent stands at scale 1 and the normal scales keep their values.
}

void Label::onPressStateChangedToNormal()
{
    if (!_touchScaleChangeEnabled || !_labelRenderer)
        return;
    // Sets the recorded scales outright instead of subtracting the offset, so a repeated call
    // changes nothing.
    _labelRenderer->setScaleX(_normalScaleX);
    _labelRenderer->setScaleY(_normalScaleY);
}

void Label::onPressStateChangedToPressed()
{
    if (!_touchScaleChangeEnabled || !_labelRenderer)
        return;
    // The offset is added, not multiplied: 1.0 becomes 1.5, but 2.0 becomes only 2.5. Starting
    // from the normal scales keeps repeated presses from adding up.
    _labelRenderer->setScaleX(_normalScaleX + _pressedScaleOffset);
    _labelRenderer->setScaleY(_normalScaleY + _pressedScaleOffset);
}

void Label::onPressStateChangedToDisabled() {}

void Label::updateTextureColor() { updateColorToRenderer(_labelRenderer); }
void Label::updateTextureOpacity() { updateOpacityToRenderer(_labelRenderer); }
void Label::updateTextureRGBA() { updateRGBAToRenderer(_labelRenderer); }
void Label::updateFlippedX()
{
    if (_labelRenderer)
        _labelRenderer->setFlipX(_flipX);
}
void Label::updateFlippedY()
{
    if (_labelRenderer)
        _labelRenderer->setFlipY(_flipY);
}

Widget* Label::createCloneInstance() { return create(); }

void Label::copySpecialProperties(Widget* model)
{
    Label* label = dynamic_cast<Label*>(model);
    if (!label)
        return;
    setFontName(label->_fontName);
    // The size comes from the renderer, which holds it as a float; the cast drops a fraction, so
    // 12.5 would become 12.
    setFontSize(static_cast<int>(label->_labelRenderer->getFontSize()));
    setText(label->getStringValue());
    setTouchScaleChangeEnabled(label->_touchScaleChangeEnabled);
    setTextHorizontalAlignment(label->_labelRenderer->getHorizontalAlignment());
    setTextVerticalAlignment(label->_labelRenderer->getVerticalAlignment());
    setTextAreaSize(label->_labelRenderer->getDimensions());
}

}  // namespace ui
}  // namespace lantern
