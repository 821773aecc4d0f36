#include "extensions/BoneKit/renderer/CCDBNode.h"

#include "base_nodes/CCNode.h"

namespace boneKit {

CCDBNode::CCDBNode(lantern::CCNode* value) : node(value)
{
    if (node)
    {
        node->retain();
    }
}

CCDBNode::~CCDBNode()
{
    if (node)
    {
        node->release();
    }
}

}  // namespace boneKit
