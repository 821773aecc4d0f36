/*
 * Wraps addUIImage so that the autorelease pool gives up a texture made without a key unless
 * something retains it.
 */
#include "scripting/lua/bindings/Lantern/CCTextureCache_manual.h"

#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

CCTexture2D* luab_Lantern_CCTextureCache_addUIImage(CCTextureCache* cache, CCImage* image, const char* key)
{
    CCTexture2D* texture = cache->addUIImage(image, key);
    if (texture && !key)
        texture->autorelease();
    return texture;
}
