/*
 * Draws a text with a bitmap font while keeping its own copy of the text. A text set before a font
 * is loaded is just stored; loading the font builds a renderer, swaps it in and then sends the
 * stored text to it. Later text changes go straight to the renderer and are fitted again, as is a
 * change of widget size.
 */
#include "extensions/Studio/GUI/UIWidgets/UILabelBMFont.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIRendererFit.h"

namespace lantern {
namespace ui {

LabelBMFont::LabelBMFont() : _labelBMFontRenderer(nullptr), _fntFileLoaded(false) {}

LabelBMFont::~LabelBMFont() {}

LabelBMFont* LabelBMFont::create()
{
    return ccCreateIfInit<LabelBMFont>([](LabelBMFont* label) { return label->init(); });
}

CCObject* LabelBMFont::createInstance() { return create(); }

void LabelBMFont::initRenderer()
{
    _labelBMFontRenderer = CCLabelBMFont::create();
    CCNode::addChild(_labelBMFontRenderer, -1, -1);
}

void LabelBMFont::setFntFile(const char* fileName)
{
    // Null and empty names are ignored, and so is any name before init made the renderer.
    if (!fileName || !*fileName || !_labelBMFontRenderer)
        return;
    // A bitmap-font label takes one font for life, so each font gets a new renderer; it is
    // tried before the old one goes, which stays when the font cannot be loaded (the label
    // logs why).
    CCLabelBMFont* fresh = CCLabelBMFont::create();
    // Started with an empty string; the stored text is sent at the end. In cocos2d create returns
    // an autoreleased node, so a failed one needs no release here.
    if (!fresh || !fresh->initWithString("", fileName, kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero))
        return;
    // Set only once the font has loaded, so copies name a font that worked.
    _fntFile = fileName;
    // The field does not own the node, so it must be pointed at the new one as soon as the old one
    // is removed. CCNode's own removeChild is used because the widget's refuses renderer children.
    if (_labelBMFontRenderer)
        CCNode::removeChild(_labelBMFontRenderer, true);
    _labelBMFontRenderer = fresh;
    CCNode::addChild(_labelBMFontRenderer, -1, -1);
    updateAnchorPoint();
    updateTextureRGBA();
    labelBMFontScaleChangedWithSize();
    // Must precede setText, which otherwise stores the text and returns without drawing it.
    _fntFileLoaded = true;
    setText(_stringValue.c_str());
}

void LabelBMFont::setText(const char* value)
{
    if (!value)
        return;
    _stringValue = value;
    if (!_fntFileLoaded)
        return;
    _labelBMFontRenderer->setString(value);
    labelBMFontScaleChangedWithSize();
}

const char* LabelBMFont::getStringValue() { return _stringValue.c_str(); }

void LabelBMFont::setAnchorPoint(const CCPoint& point)
{
    CCNode::setAnchorPoint(point);
    if (_labelBMFontRenderer)
        _labelBMFontRenderer->setAnchorPoint(point);
}

const CCSize& LabelBMFont::getContentSize() const
{
    return _labelBMFontRenderer ? _labelBMFontRenderer->getContentSize() : _size;
}

CCNode* LabelBMFont::getVirtualRenderer() { return _labelBMFontRenderer; }

std::string LabelBMFont::getDescription() const { return "LabelBMFont"; }

void LabelBMFont::onSizeChanged()
{
    Widget::onSizeChanged();
    labelBMFontScaleChangedWithSize();
}

void LabelBMFont::labelBMFontScaleChangedWithSize()
{
    adaptRendererToWidget(_labelBMFontRenderer, _ignoreSize, _size);
}

void LabelBMFont::updateTextureColor() { updateColorToRenderer(_labelBMFontRenderer); }
void LabelBMFont::updateTextureOpacity() { updateOpacityToRenderer(_labelBMFontRenderer); }
void LabelBMFont::updateTextureRGBA() { updateRGBAToRenderer(_labelBMFontRenderer); }

Widget* LabelBMFont::createCloneInstance() { return create(); }

void LabelBMFont::copySpecialProperties(Widget* model)
{
    LabelBMFont* label = dynamic_cast<LabelBMFont*>(model);
    if (!label)
        return;
    // A model without a font passes an empty name, which is ignored; in a fresh copy the text
    // below is then only stored.
    setFntFile(label->_fntFile.c_str());
    setText(label->_stringValue.c_str());
}

}  // namespace ui
}  // namespace lantern
