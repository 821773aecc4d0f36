/*
 * Vets the sprites and image files that a script passes to the batch node's bookkeeping functions,
 * before the engine acts on them. Two recursive walks go down through the children, one to test
 * for sprites and one to count nodes, and a loop goes up through the parents to look for the batch
 * node. The exported checks combine these, and either return their argument unchanged, so that
 * they can wrap it inside a call, or raise through luab_Lantern_refuse.
 */
#include "scripting/lua/bindings/Lantern/CCSpriteBatchNode_manual.h"

#include "cocoa/CCArray.h"
#include "scripting/lua/bindings/Lantern/CCSprite_manual.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

namespace {

const char* const kNotSprites = "CCSpriteBatchNode only supports CCSprites as children";
const char* const kNoSprite = "CCSpriteBatchNode: invalid sprite";

// A null node fails as well, because dynamic_cast of null gives null. The walk stops at the first
// node that is not a sprite.
bool allSprites(CCNode* node)
{
    if (!dynamic_cast<CCSprite*>(node))
        return false;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(node->getChildren(), child)
    {
        if (!allSprites(static_cast<CCNode*>(child)))
            return false;
    }
    return true;
}

// Counts the node itself too: a sprite with two children, one of which has a child of its own,
// gives 4.
unsigned int treeSize(CCNode* node)
{
    unsigned int size = 1;
    CCObject* child = nullptr;
    CCARRAY_FOREACH(node->getChildren(), child)
    {
        size += treeSize(static_cast<CCNode*>(child));
    }
    return size;
}

// The walk starts at the parent, so the batch node does not count as part of its own tree, and a
// null node gives false.
bool inTree(CCSpriteBatchNode* batch, CCNode* node)
{
    for (CCNode* n = node ? node->getParent() : nullptr; n; n = n->getParent())
    {
        if (n == batch)
            return true;
    }
    return false;
}

}  // namespace

CCSprite* luab_Lantern_CCSpriteBatchNode_spriteTree(lua_State* L, CCSprite* sprite)
{
    luab_Lantern_required(L, sprite, kNoSprite);
    if (!allSprites(sprite))
        luab_Lantern_refuse(L, kNotSprites);
    return sprite;
}

CCSprite* luab_Lantern_CCSpriteBatchNode_placedSprite(lua_State* L, CCSpriteBatchNode* batch, CCSprite* sprite)
{
    CCNode* parent = luab_Lantern_required(L, sprite, kNoSprite)->getParent();
    if (!parent || (parent != batch && !dynamic_cast<CCSprite*>(parent)))
        luab_Lantern_refuse(L, "CCSpriteBatchNode: the sprite needs the batch node or a sprite as parent");
    CCObject* sibling = nullptr;
    // The parent's children include the sprite itself, so its own tree is tested here along with
    // its siblings.
    CCARRAY_FOREACH(parent->getChildren(), sibling)
    {
        if (!allSprites(static_cast<CCNode*>(sibling)))
            luab_Lantern_refuse(L, kNotSprites);
    }
    return sprite;
}

const char* luab_Lantern_CCSpriteBatchNode_loadable(lua_State* L, const char* file)
{
    // The check really loads the image into the shared cache, where a later request for the same
    // file can find it.
    if (!file || !CCTextureCache::sharedTextureCache()->addImage(file))
        luab_Lantern_refuse(L, "CCSpriteBatchNode::initWithTexture() - invalid tex");
    return file;
}

CCSprite* luab_Lantern_CCSpriteBatchNode_outOfTree(lua_State* L, CCSpriteBatchNode* batch, CCSprite* sprite)
{
    luab_Lantern_required(L, sprite, kNoSprite);
    if (inTree(batch, sprite))
        luab_Lantern_refuse(L, "CCSpriteBatchNode: the sprite is in the batch node's tree (removeChild takes it out)");
    return sprite;
}

CCSprite* luab_Lantern_CCSpriteBatchNode_notPlaced(lua_State* L, CCSpriteBatchNode* batch, CCSprite* sprite)
{
    luab_Lantern_CCSpriteBatchNode_spriteTree(L, sprite);
    if (batch->getDescendants()->containsObject(sprite))
        luab_Lantern_refuse(L, "CCSpriteBatchNode: the sprite is in the batch node's atlas already");
    return sprite;
}

CCSprite* luab_Lantern_CCSpriteBatchNode_indexable(lua_State* L, CCSpriteBatchNode* batch, CCSprite* sprite,
                                                   unsigned int atlasIndex)
{
    luab_Lantern_CCSpriteBatchNode_spriteTree(L, sprite);
    if (!inTree(batch, sprite))
        luab_Lantern_refuse(L, "CCSpriteBatchNode: the sprite is not in the batch node's tree");
    const unsigned int quads = batch->getTextureAtlas()->getTotalQuads();
    const unsigned int size = treeSize(sprite);
    // The order keeps the unsigned subtraction from wrapping. With 10 quads and a tree of 3, index
    // 7 passes (3 fits in 3), 8 is refused (3 is more than 2), and 11 is stopped by the first test
    // before 10 - 11 is computed.
    if (atlasIndex > quads || size > quads - atlasIndex)
        luab_Lantern_refuse(L, "CCSpriteBatchNode: the atlas index leaves the batch node's atlas");
    return sprite;
}
