#ifndef LANTERN_SPRITE_NODES_CCANIMATIONCACHE_H
#define LANTERN_SPRITE_NODES_CCANIMATIONCACHE_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCAnimation;
class CCDictionary;

/** The shared table of named frame animations, filled one by one or from animation plists.
 *  Main thread only. */
class CCAnimationCache : public CCObject
{
public:
    CCAnimationCache();
    virtual ~CCAnimationCache();

    static CCAnimationCache* sharedAnimationCache();
    static void purgeSharedAnimationCache();

    bool init();

    void addAnimation(CCAnimation* animation, const char* name);
    void removeAnimationByName(const char* name);
    /** The cache's own animation (not retained), or null. */
    CCAnimation* animationByName(const char* name);

    void addAnimationsWithFile(const char* plist);
    /** The plist name, when given, locates the sprite sheets the dictionary names. */
    void addAnimationsWithDictionary(CCDictionary* dictionary, const char* plist = nullptr);

    void parseVersion1(CCDictionary* animations);
    void parseVersion2(CCDictionary* animations);

private:
    CCOwned<CCDictionary> m_pAnimations{this};
    static CCAnimationCache* s_pSharedAnimationCache;
};

NS_CC_END

#endif
