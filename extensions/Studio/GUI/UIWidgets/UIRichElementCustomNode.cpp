#include "extensions/Studio/GUI/UIWidgets/UIRichElementCustomNode.h"

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/ccCreateIfInit.h"

namespace lantern {
namespace ui {

RichElementCustomNode::RichElementCustomNode() : _elementCustomNode(nullptr) { _elementType = RICH_CUSTOM; }

RichElementCustomNode::~RichElementCustomNode() { CC_SAFE_RELEASE(_elementCustomNode); }

RichElementCustomNode* RichElementCustomNode::create(int tag, const ccColor3B& color, uint8_t opacity,
                                                     CCNode* customNode)
{
    return ccCreateIfInit<RichElementCustomNode>(
        [&](RichElementCustomNode* e) { return e->init(tag, color, opacity, customNode); });
}

bool RichElementCustomNode::init(int tag, const ccColor3B& color, uint8_t opacity, CCNode* customNode)
{
    if (customNode != _elementCustomNode
        && CCOwnershipWalk::closesRing(this, customNode, "RichElementCustomNode::init"))
        return false;
    if (!RichElement::init(tag, color, opacity))
        return false;
    CC_SAFE_RETAIN(customNode);
    CC_SAFE_RELEASE(_elementCustomNode);
    _elementCustomNode = customNode;
    return true;
}

}  // namespace ui
}  // namespace lantern
