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

/** The sprite, when it is not in the batch node's tree (removeSpriteFromAtlas: one still drawn
 *  there would keep an index the atlas no longer has). */
lantern::CCSprite* luab_Lantern_CCSpriteBatchNode_outOfTree(lua_State* L, lantern::CCSpriteBatchNode* batch,
                                                            lantern::CCSprite* sprite);
/** The sprite, when it is a sprite tree not yet in the batch node's atlas (insertChild,
 *  appendChild: a second quad for it would outlast its removal). */
lantern::CCSprite* luab_Lantern_CCSpriteBatchNode_notPlaced(lua_State* L, lantern::CCSpriteBatchNode* batch,
                                                            lantern::CCSprite* sprite);
/** The sprite, when it is a sprite tree in the batch node's tree whose indices from atlasIndex
 *  stay within the atlas (rebuildIndexInOrder). */
lantern::CCSprite* luab_Lantern_CCSpriteBatchNode_indexable(lua_State* L, lantern::CCSpriteBatchNode* batch,
                                                            lantern::CCSprite* sprite, unsigned int atlasIndex);
/** The image file, when the texture cache can load it; a nil or unloadable file is refused with
 *  the batch node's own message before a batch node is built. */
const char* luab_Lantern_CCSpriteBatchNode_loadable(lua_State* L, const char* file);

#endif
