/*
 * Holds one reference to an engine node from construction to destruction; a null node is accepted
 * and skipped at both ends.
 */
#include "extensions/BoneKit/renderer/CCDBNode.h"

#include "base_nodes/CCNode.h"
#include "extensions/BoneKit/core/ObjectLifetime.h"

namespace boneKit {

CCDBNode::CCDBNode(lantern::CCNode* value) : node(value)
{
    ObjectLifetime::created(this, "CCDBNode");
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
