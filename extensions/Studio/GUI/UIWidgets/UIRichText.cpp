/*
 * Lays out a list of elements as labels, sprites and nodes inside one container node. Changes to
 * the list set _formatDirty, and the next visit or formatText rebuilds everything. The rebuild has
 * two stages: the elements are first turned into renderers and collected in _lineRenderers, then
 * formarRenderers positions them, moves them into the container and drops the lines. With the size
 * ignored there is a single line; otherwise _lineSpaceLeft tracks the width left on the last line
 * and decides where the next one starts. init must run before elements are added, since it creates
 * the list.
 */
#include "extensions/Studio/GUI/UIWidgets/UIRichText.h"

#include <algorithm>
#include <string>

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/GUI/UIWidgets/UIRendererFit.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichElementCustomNode.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichElementImage.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichElementText.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

namespace lantern {
namespace ui {

namespace {

void paint(CCNode* renderer, const ccColor3B& color, uint8_t opacity)
{
    renderer->setColor(color);
    renderer->setOpacity(opacity);
}

}  // namespace

RichText::RichText()
    : _formatDirty(true), _lineSpaceLeft(0), _verticalSpace(0), _renderersContainer(nullptr)
{
}

RichText::~RichText()
{
    // The line arrays are raw pointers with a retain of their own, which the vector would not
    // release.
    clearLines();
}

RichText* RichText::create()
{
    return ccCreateIfInit<RichText>([](RichText* text) { return text->init(); });
}

bool RichText::init()
{
    if (!Widget::init())
        return false;
    _elements.set(this, CCArray::create(), "RichText::init");
    return true;
}

void RichText::initRenderer()
{
    _renderersContainer = CCNode::create();
    // Matches a widget anchored at its middle; setAnchorPoint keeps the two in step afterwards.
    _renderersContainer->setAnchorPoint(CCPoint(0.5f, 0.5f));
    CCNode::addChild(_renderersContainer, 0, -1);
}

// The list retains its elements, so an element that in turn holds this text would keep both alive
// for ever.
bool RichText::acceptsElement(RichElement* element, const char* operation)
{
    return !CCOwnershipWalk::closesRing(this, element, ("RichText::" + std::string(operation)).c_str());
}

void RichText::insertElement(RichElement* element, int index)
{
    // Tested before the cast, which would turn -1 into 4294967295. The return is still needed
    // where CCAssert is compiled out.
    if (index < 0)
    {
        CCAssert(false, "Invalid index. Out of bounds");
        return;
    }
    if (!acceptsElement(element, "insertElement"))
        return;
    _elements->insertObject(element, static_cast<unsigned int>(index));
    _formatDirty = true;
}

void RichText::pushBackElement(RichElement* element)
{
    if (!acceptsElement(element, "pushBackElement"))
        return;
    _elements->addObject(element);
    _formatDirty = true;
}

void RichText::removeElement(int index)
{
    if (index < 0)
    {
        CCAssert(false, "index out of range in objectAtIndex()");
        return;
    }
    _elements->removeObjectAtIndex(static_cast<unsigned int>(index), true);
    _formatDirty = true;
}

void RichText::removeElement(RichElement* element)
{
    // The text is marked even when the element was not in the list; that costs one layout and
    // changes nothing.
    _elements->removeObject(element, true);
    _formatDirty = true;
}

void RichText::setVerticalSpace(float space) { _verticalSpace = space; }

void RichText::ignoreContentAdaptWithSize(bool ignore)
{
    // Setting the same mode again must not cause a new layout.
    if (_ignoreSize == ignore)
        return;
    _formatDirty = true;
    Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::visit()
{
    if (!_enabled)
        return;
    // Formatting has to precede the base visit, which draws the container's children; when nothing
    // is marked it returns at once.
    formatText();
    Widget::visit();
}

// The container carries the same anchor, so that the laid-out content shifts with the widget's
// anchor point. The container may not exist yet when this is called.
void RichText::setAnchorPoint(const CCPoint& point)
{
    CCNode::setAnchorPoint(point);
    if (_renderersContainer)
        _renderersContainer->setAnchorPoint(point);
}

// This is the size from the last layout: after a change it stays the old one until formatText has
// run.
const CCSize& RichText::getContentSize() const
{
    return _renderersContainer ? _renderersContainer->getContentSize() : _size;
}

std::string RichText::getDescription() const { return "RichText"; }

void RichText::formatText()
{
    if (!_formatDirty)
        return;
    // Custom nodes survive this because their elements retain them. They must leave the container
    // here, since a node that still has a parent cannot be added again below.
    _renderersContainer->removeAllChildrenWithCleanup(true);
    clearLines();
    // The helpers below append to the last line, so one has to exist before the first element.
    addNewLine();
    CCObject* object = nullptr;
    CCARRAY_FOREACH(_elements, object)
    {
        RichElement* element = static_cast<RichElement*>(object);
        switch (element->_elementType)
        {
        case RICH_TEXT:
        {
            RichElementText* text = static_cast<RichElementText*>(element);
            // With the size ignored nothing wraps, so the label goes straight onto the only line.
            if (_ignoreSize)
            {
                CCLabelTTF* label = CCLabelTTF::create(text->_elementText.c_str(), text->_elementFontName.c_str(),
                                                       text->_elementFontSize);
                if (label)
                {
                    paint(label, element->_elementColor, element->_elementOpacity);
                    pushToContainer(label);
                }
            }
            else
            {
                handleTextRenderer(text->_elementText.c_str(), text->_elementFontName.c_str(), text->_elementFontSize,
                                   element->_elementColor, element->_elementOpacity);
            }
            break;
        }
        case RICH_IMAGE:
        {
            RichElementImage* image = static_cast<RichElementImage*>(element);
            if (_ignoreSize)
            {
                // An image that cannot be loaded has no renderer and takes no room.
                CCSprite* sprite =
                    image->_elementFilePath.empty() ? nullptr : CCSprite::create(image->_elementFilePath.c_str());
                if (sprite)
                {
                    paint(sprite, element->_elementColor, element->_elementOpacity);
                    pushToContainer(sprite);
                }
            }
            else
            {
                handleImageRenderer(image->_elementFilePath.c_str(), element->_elementColor,
                                    element->_elementOpacity);
            }
            break;
        }
        case RICH_CUSTOM:
        {
            // An element made without a node takes no room.
            CCNode* node = static_cast<RichElementCustomNode*>(element)->_elementCustomNode;
            if (!node)
                break;
            if (_ignoreSize)
            {
                paint(node, element->_elementColor, element->_elementOpacity);
                pushToContainer(node);
            }
            else
            {
                handleCustomRenderer(node);
            }
            break;
        }
        }
    }
    formarRenderers();
    // Cleared last, once the container matches the list.
    _formatDirty = false;
}

void RichText::addNewLine()
{
    _lineSpaceLeft = _customSize.width;
    CCArray* line = CCArray::create();
    // CCArray::create returns an autoreleased array; this retain belongs to _lineRenderers and is
    // given back in clearLines.
    line->retain();
    _lineRenderers.push_back(line);
}

void RichText::pushToContainer(CCNode* renderer)
{
    if (_lineRenderers.empty() || !renderer)
        return;
    _lineRenderers.back()->addObject(renderer);
}

void RichText::handleCustomRenderer(CCNode* renderer)
{
    const float width = renderer->getContentSize().width;
    _lineSpaceLeft -= width;
    if (_lineSpaceLeft >= 0)
    {
        pushToContainer(renderer);
        return;
    }
    addNewLine();
    pushToContainer(renderer);
    // May go below 0 for a renderer wider than a whole line; it stays there, and the next one with
    // a width starts another line.
    _lineSpaceLeft -= width;
}

void RichText::handleImageRenderer(const char* filePath, const ccColor3B& color, uint8_t opacity)
{
    CCSprite* sprite = filePath && *filePath ? CCSprite::create(filePath) : nullptr;
    if (!sprite)
        return;
    paint(sprite, color, opacity);
    handleCustomRenderer(sprite);
}

void RichText::handleTextRenderer(const char* text, const char* fontName, float fontSize, const ccColor3B& color,
                                  uint8_t opacity)
{
    std::string rest(text ? text : "");
    // Each pass places a head of the text on the current line and carries the rest to a new
    // one; on an empty line at least one character is placed, so every pass ends or advances.
    for (;;)
    {
        CCLabelTTF* whole = CCLabelTTF::create(rest.c_str(), fontName, fontSize);
        if (!whole)
            return;
        const float width = whole->getContentSize().width;
        _lineSpaceLeft -= width;
        // A text without width is placed even on an overdrawn line, which also keeps the division
        // below from dividing by 0.
        if (_lineSpaceLeft >= 0 || !(width > 0))
        {
            paint(whole, color, opacity);
            pushToContainer(whole);
            return;
        }
        // Estimates the split from the average character width. Ten characters 200 wide with 150
        // left give a space of -50, an overflow of 0.25 and a fitting count of 7.5, so 7 stay and
        // 3 move on.
        const float overflow = -_lineSpaceLeft / width;
        const int count = _calcCharCount(rest.c_str());
        const float fitting = count * (1.0f - overflow);
        // On a line that was already overdrawn the overflow exceeds 1 and the head is 0; NaN fails
        // the comparison and gives 0 as well.
        int head = fitting > 0 ? static_cast<int>(std::min(fitting, static_cast<float>(count))) : 0;
        if (head == 0 && _lineRenderers.back()->count() == 0)
            head = 1;
        // The count is in characters but the cut is in bytes. A head of 0 gives 0 bytes, so the
        // whole rest moves to the new line.
        const size_t headBytes = utf8PrefixLength(rest, head);
        if (head > 0)
        {
            CCLabelTTF* label = CCLabelTTF::create(rest.substr(0, headBytes).c_str(), fontName, fontSize);
            if (label)
            {
                paint(label, color, opacity);
                pushToContainer(label);
            }
        }
        if (headBytes >= rest.size())
            return;  // all of it stands on this line, which it overflows
        rest.erase(0, headBytes);
        addNewLine();
    }
}

void RichText::formarRenderers()
{
    if (_ignoreSize)
    {
        float x = 0;
        float height = 0;
        // Only the wrapping helpers add further lines, so in this mode the first one holds every
        // renderer.
        CCArray* line = _lineRenderers.front();
        for (unsigned int j = 0; j < line->count(); ++j)
        {
            CCNode* renderer = static_cast<CCNode*>(line->objectAtIndex(j));
            // Position and anchor both refer to the lower left corner, so adding up widths puts
            // the renderers edge to edge.
            renderer->setAnchorPoint(CCPointZero);
            renderer->setPosition(CCPoint(x, 0));
            _renderersContainer->addChild(renderer, 1, static_cast<int>(j));
            const CCSize& size = renderer->getContentSize();
            x += size.width;
            height = std::max(height, size.height);
        }
        _renderersContainer->setContentSize(CCSize(x, height));
    }
    else
    {
        float y = _customSize.height;
        for (size_t i = 0; i < _lineRenderers.size(); ++i)
        {
            CCArray* line = _lineRenderers[i];
            float height = 0;
            // The tallest renderer sets the line height; lower ones stand on the same bottom edge.
            for (unsigned int j = 0; j < line->count(); ++j)
                height = std::max(height, static_cast<CCNode*>(line->objectAtIndex(j))->getContentSize().height);
            y -= height + _verticalSpace;
            float x = 0;
            for (unsigned int j = 0; j < line->count(); ++j)
            {
                CCNode* renderer = static_cast<CCNode*>(line->objectAtIndex(j));
                renderer->setAnchorPoint(CCPointZero);
                renderer->setPosition(CCPoint(x, y));
                _renderersContainer->addChild(renderer, 1, static_cast<int>(i * 10 + j));
                x += renderer->getContentSize().width;
            }
        }
        _renderersContainer->setContentSize(_size);
    }
    // The container holds the renderers by now, so the lines can let go of them.
    clearLines();
    _size = _ignoreSize ? _renderersContainer->getContentSize() : _customSize;
}

void RichText::clearLines()
{
    for (CCArray* line : _lineRenderers)
        line->release();
    _lineRenderers.clear();
}

}  // namespace ui
}  // namespace lantern
