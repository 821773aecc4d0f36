#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCATLASNODE_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCATLASNODE_MANUAL_H

#include "lua.hpp"

namespace lantern {
class CCAtlasNode;
class CCTexture2D;
}  // namespace lantern

/** CCAtlasNode:create(tileFile, tileWidth, tileHeight, itemsToRender); a missing tile file is
 *  reported ("title should not be null") before any node is made. */
lantern::CCAtlasNode* luab_Lantern_CCAtlasNode_create(const char* tile, unsigned int tileWidth,
                                                      unsigned int tileHeight, unsigned int itemsToRender);

/** node:setTexture(texture) on a node that has its texture atlas; a node not initialised yet
 *  raises "node not initialised in function 'setTexture'". */
void luab_Lantern_CCAtlasNode_setTexture(lua_State* L, lantern::CCAtlasNode* node, lantern::CCTexture2D* texture);

#endif
