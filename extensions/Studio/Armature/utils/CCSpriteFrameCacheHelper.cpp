/*
 * Creates one helper on first use and passes each sheet request straight to the shared
 * CCSpriteFrameCache, so the helper holds no frames itself.
 */
#include "extensions/Studio/Armature/utils/CCSpriteFrameCacheHelper.h"

#include "sprite_nodes/CCSpriteFrameCache.h"

NS_CC_EXT_BEGIN

CCSpriteFrameCacheHelper* CCSpriteFrameCacheHelper::s_SpriteFrameCacheHelper = nullptr;

CCSpriteFrameCacheHelper* CCSpriteFrameCacheHelper::sharedSpriteFrameCacheHelper()
{
    if (s_SpriteFrameCacheHelper == nullptr)
        s_SpriteFrameCacheHelper = new CCSpriteFrameCacheHelper();
    return s_SpriteFrameCacheHelper;
}

void CCSpriteFrameCacheHelper::purge()
{
    delete s_SpriteFrameCacheHelper;
    // Without this reset the next sharedSpriteFrameCacheHelper() call would return the deleted
    // object instead of making another.
    s_SpriteFrameCacheHelper = nullptr;
}

void CCSpriteFrameCacheHelper::addSpriteFrameFromFile(const char* plistPath, const char* imagePath)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plistPath, imagePath);
}

NS_CC_EXT_END
