/*
 * Wraps a caller's node as a rich text element; the constructor sets the kind that
 * RichText::formatText switches on before it casts.
 */
#include "extensions/Studio/GUI/UIWidgets/UIRichElementCustomNode.h"

#include "cocoa/ccCreateIfInit.h"

namespace lantern {
namespace ui {

RichElementCustomNode::RichElementCustomNode() { _elementType = RICH_CUSTOM; }

RichElementCustomNode::~RichElementCustomNode() {}

RichElementCustomNode* RichElementCustomNode::create(int tag, const ccColor3B& color, uint8_t opacity,
                                                     CCNode* customNode)
{
    return ccCreateIfInit<RichElementCustomNode>(
        [&](RichElementCustomNode* e) { return e->init(tag, color, opacity, customNode); });
}

bool RichElementCustomNode::init(int tag, const ccColor3B& color, uint8_t opacity, CCNode* customNode)
{
    // The node comes first, so a refused one fails init before the tag, colour or opacity is
    // stored.
    if (!_elementCustomNode.set(this, customNode, "RichElementCustomNode::init"))
        return false;
    return RichElement::init(tag, color, opacity);
}

}  // namespace ui
}  // namespace lantern
