#include "scripting/lua/bindings/Lantern/CCSpriteBatchNode_manual.h"

#include "cocoa/CCArray.h"
#include "scripting/lua/bindings/Lantern/CCSprite_manual.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

namespace {

const char* const kNotSprites = "CCSpriteBatchNode only supports CCSprites as children";
const char* const kNoSprite = "CCSpriteBatchNode: invalid sprite";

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
    CCARRAY_FOREACH(parent->getChildren(), sibling)
    {
        if (!allSprites(static_cast<CCNode*>(sibling)))
            luab_Lantern_refuse(L, kNotSprites);
    }
    return sprite;
}

const char* luab_Lantern_CCSpriteBatchNode_loadable(lua_State* L, const char* file)
{
    if (!file || !CCTextureCache::sharedTextureCache()->addImage(file))
        luab_Lantern_refuse(L, "CCSpriteBatchNode::initWithTexture() - invalid tex");
    return file;
}
