/*
 * Draws a text from glyph cells of one char-map image. The map, cell size, start character and
 * text go to the renderer together, and the widget stores them only when the renderer accepts
 * them, so a copy can be rebuilt from its fields. Later text changes need just the string and a
 * new fit. A change of widget size runs that same fit.
 */
#include "extensions/Studio/GUI/UIWidgets/UILabelAtlas.h"

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIRendererFit.h"

namespace lantern {
namespace ui {

LabelAtlas::LabelAtlas() : _labelAtlasRenderer(nullptr), _itemWidth(0), _itemHeight(0) {}

LabelAtlas::~LabelAtlas() {}

LabelAtlas* LabelAtlas::create()
{
    return ccCreateIfInit<LabelAtlas>([](LabelAtlas* label) { return label->init(); });
}

CCObject* LabelAtlas::createInstance() { return create(); }

void LabelAtlas::initRenderer()
{
    _labelAtlasRenderer = UICCLabelAtlas::create();
    CCNode::addChild(_labelAtlasRenderer, -1, -1);
}

void LabelAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap)
{
    // The first byte as a signed char, widened: a byte above 127 wraps as the signed value does.
    if (!_labelAtlasRenderer)
        return;
    // For example "0" gives 48, while the byte 0xE9 is -23 as a signed char and becomes 4294967273
    // in a 32-bit unsigned int. An empty string gives 0.
    const unsigned int startChar = static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(
        startCharMap.empty() ? '\0' : startCharMap[0])));
    // A negative cell size turns into one larger than any image, which the renderer refuses.
    if (!_labelAtlasRenderer->setProperty(stringValue, charMapFile, static_cast<unsigned int>(itemWidth),
                                          static_cast<unsigned int>(itemHeight), startChar))
    {
        // Returning before the assignments keeps the old text, map and cell sizes together.
        return;
    }
    _stringValue = stringValue;
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startCharMap = startCharMap;
    // The anchor point and fit are applied again, since a new map and text can change the
    // renderer's extent.
    updateAnchorPoint();
    labelAtlasScaleChangedWithSize();
}

void LabelAtlas::setStringValue(const std::string& value)
{
    if (!_labelAtlasRenderer)
        return;
    // Stored as well as sent to the renderer, because copies are made from this field while
    // getStringValue asks the renderer.
    _stringValue = value;
    _labelAtlasRenderer->setString(value.c_str());
    labelAtlasScaleChangedWithSize();
}

const char* LabelAtlas::getStringValue() { return _labelAtlasRenderer ? _labelAtlasRenderer->getString() : ""; }

void LabelAtlas::setAnchorPoint(const CCPoint& point)
{
    CCNode::setAnchorPoint(point);
    if (_labelAtlasRenderer)
        _labelAtlasRenderer->setAnchorPoint(point);
}

const CCSize& LabelAtlas::getContentSize() const
{
    return _labelAtlasRenderer ? _labelAtlasRenderer->getContentSize() : _size;
}

CCNode* LabelAtlas::getVirtualRenderer() { return _labelAtlasRenderer; }

std::string LabelAtlas::getDescription() const { return "LabelAtlas"; }

void LabelAtlas::onSizeChanged()
{
    Widget::onSizeChanged();
    labelAtlasScaleChangedWithSize();
}

void LabelAtlas::labelAtlasScaleChangedWithSize()
{
    // The result is not needed here, as this widget has no pressed scale to remember.
    adaptRendererToWidget(_labelAtlasRenderer, _ignoreSize, _size);
}

void LabelAtlas::updateTextureColor() { updateColorToRenderer(_labelAtlasRenderer); }
void LabelAtlas::updateTextureOpacity() { updateOpacityToRenderer(_labelAtlasRenderer); }
void LabelAtlas::updateTextureRGBA() { updateRGBAToRenderer(_labelAtlasRenderer); }

Widget* LabelAtlas::createCloneInstance() { return create(); }

void LabelAtlas::copySpecialProperties(Widget* model)
{
    LabelAtlas* label = dynamic_cast<LabelAtlas*>(model);
    if (!label)
        return;
    // A model that never got a char map only holds a text.
    if (label->_charMapFile.empty())
    {
        // setProperty stores the text only if the map is accepted, so a missing map is handled
        // apart.
        setStringValue(label->_stringValue);
        return;
    }
    setProperty(label->_stringValue, label->_charMapFile, label->_itemWidth, label->_itemHeight,
                label->_startCharMap);
}

}  // namespace ui
}  // namespace lantern
