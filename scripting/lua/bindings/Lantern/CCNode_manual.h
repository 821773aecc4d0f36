#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCNODE_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCNODE_MANUAL_H

#include "lua.hpp"

namespace lantern {
class CCArray;
class CCNode;
}  // namespace lantern

/** node:setParent(parent): the parent is not retained, so only the node that holds this one as a
 *  child may be its parent. Another parent raises "the parent does not hold the node as a child",
 *  nil for a node its parent holds raises "the node's parent holds it as a child". */
void luab_Lantern_CCNode_setParent(lua_State* L, lantern::CCNode* node, lantern::CCNode* parent);

/** node:getChildren(): a copy of the node's children (nil when it has none ever added); writes to
 *  it leave the tree as it is. */
lantern::CCArray* luab_Lantern_CCNode_getChildren(lantern::CCNode* node);

#endif
