/*
 * Declares a single, lazily created object that forwards a sheet's plist and image paths to the
 * sprite-frame cache.
 */
#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCSPRITEFRAMECACHEHELPER_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCSPRITEFRAMECACHEHELPER_H

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/** Adds the sprite sheets of armature files to the sprite-frame cache. */
class CCSpriteFrameCacheHelper
{
public:
    static CCSpriteFrameCacheHelper* sharedSpriteFrameCacheHelper();
    /* Pointers obtained earlier from sharedSpriteFrameCacheHelper() dangle after this call. */
    static void purge();

    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath);

private:
    CCSpriteFrameCacheHelper() = default;

    static CCSpriteFrameCacheHelper* s_SpriteFrameCacheHelper;
};

NS_CC_EXT_END

#endif
