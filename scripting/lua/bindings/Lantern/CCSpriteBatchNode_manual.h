#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCSPRITEBATCHNODE_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCSPRITEBATCHNODE_MANUAL_H

#include "lua.hpp"

namespace lantern {
class CCSprite;
class CCSpriteBatchNode;
class CCTexture2D;
}  // namespace lantern

/** Checks for the batch node's own bookkeeping functions, which take every node below the
 *  sprite for a sprite. Each gives its sprite back, or raises a Lua error (also for a sprite
 *  already destroyed). */

/** The sprite, when it and everything below it are sprites. */
lantern::CCSprite* luab_Lantern_CCSpriteBatchNode_spriteTree(lua_State* L, lantern::CCSprite* sprite);

/** The sprite, when its parent is the batch node or a sprite and its siblings are sprite trees
 *  (the batch index of a child is read from its parent and its previous sibling). */
lantern::CCSprite* luab_Lantern_CCSpriteBatchNode_placedSprite(lua_State* L, lantern::CCSpriteBatchNode* batch,
                                                               lantern::CCSprite* sprite);

/** The image file, when the texture cache can load it; a nil or unloadable file is refused with
 *  the batch node's own message before a batch node is built. */
const char* luab_Lantern_CCSpriteBatchNode_loadable(lua_State* L, const char* file);

#endif
