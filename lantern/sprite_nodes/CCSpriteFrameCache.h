#ifndef LANTERN_SPRITE_NODES_CCSPRITEFRAMECACHE_H
#define LANTERN_SPRITE_NODES_CCSPRITEFRAMECACHE_H

#include <set>
#include <string>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

/** The shared table of named sprite frames, their aliases and the sprite-sheet plists already
 *  read. Main thread only. */
class CCSpriteFrameCache : public CCObject
{
public:
    CCSpriteFrameCache();
    virtual ~CCSpriteFrameCache();

    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    bool init();

    void addSpriteFramesWithFile(const char* pszPlist);
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    void addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture);
    void addSpriteFramesWithDictionary(CCDictionary* pobDictionary, CCTexture2D* pobTexture);
    void addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName);

    /** The cache's own frame for the name or alias (not retained), or null. */
    CCSpriteFrame* spriteFrameByName(const char* pszName);

    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const char* pszName);
    void removeSpriteFramesFromFile(const char* plist);
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

private:
    /** The plist's dictionary (owned by the caller), or null with a log line. */
    CCDictionary* readPlist(const char* plist);

    CCOwned<CCDictionary> m_pSpriteFrames{this};
    CCOwned<CCDictionary> m_pSpriteFramesAliases{this};
    std::set<std::string>* m_pLoadedFileNames;
};

NS_CC_END

#endif
