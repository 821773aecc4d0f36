#include "scripting/lua/bindings/Lantern/CCNode_manual.h"

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "scripting/lua/bindings/Lantern/CCArray_manual.h"
#include "scripting/lua/luab/luab.h"

using namespace lantern;

namespace {

/** Whether the node tree holds the child: the parent's own children array, renderers included
 *  (a widget's getChildren lists its widget children only). */
bool holdsChild(CCNode* parent, CCNode* child)
{
    return parent && parent->CCNode::getChildren() && parent->CCNode::getChildren()->containsObject(child);
}

}  // namespace

void luab_Lantern_CCNode_setParent(lua_State* L, CCNode* node, CCNode* parent)
{
    if (parent && !holdsChild(parent, node))
        luab_error(L, "the parent does not hold the node as a child in function 'setParent'", nullptr);
    if (!parent && holdsChild(node->getParent(), node))
        luab_error(L, "the node's parent holds it as a child in function 'setParent'", nullptr);
    node->setParent(parent);
}

CCArray* luab_Lantern_CCNode_getChildren(CCNode* node)
{
    return luab_Lantern_copyOfArray(node->getChildren());
}
