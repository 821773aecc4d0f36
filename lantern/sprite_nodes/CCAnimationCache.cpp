/*
 * Keeps animations in a dictionary by name and fills it from animation plists. Loading a file
 * reads it into a dictionary, loads the sprite sheets it lists, and then hands its animations to
 * the parser for the stated format. The parsers look frames up by name in the shared
 * CCSpriteFrameCache, so the sheets must be loaded first. They store their results through
 * sharedAnimationCache(), not through the object they are called on. Entries that cannot be used
 * are logged and skipped, and the rest still load.
 */
#include "sprite_nodes/CCAnimationCache.h"

#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCAnimationCache* CCAnimationCache::s_pSharedAnimationCache = nullptr;

namespace {

const char* kNoFrames =
    "lantern: CCAnimationCache: Animation '%s' found in dictionary without any frames - cannot add to animation "
    "cache.";
const char* kMissingFrame =
    "lantern: CCAnimationCache: Animation '%s' refers to frame '%s' which is not currently in the "
    "CCSpriteFrameCache. This frame will not be added to the animation.";

/** The cached sprite frame of the name, or null after the missing-frame log line. */
CCSpriteFrame* lookUpFrame(const char* animationName, const CCString* frameName)
{
    // An array entry that is not a string arrives here as null; the fallback keeps a null pointer
    // out of both the lookup and the log format.
    const char* name = frameName ? frameName->getCString() : "";
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    if (!frame) CCLog(kMissingFrame, animationName, name);
    return frame;
}

// Goes through ccCreateIfInit like the create() methods, so callers pass the result straight to an
// array without releasing it, despite the "new" in the name.
CCAnimationFrame* newAnimationFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo)
{
    return ccCreateIfInit<CCAnimationFrame>([&](CCAnimationFrame* frame) {
        frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo);
        return true;
    });
}

}  // namespace

CCAnimationCache::CCAnimationCache() {}

CCAnimationCache::~CCAnimationCache() {}

CCAnimationCache* CCAnimationCache::sharedAnimationCache()
{
    if (!s_pSharedAnimationCache)
    {
        // init() creates the dictionary that the other methods use without checking, so it has to
        // run before the instance is handed out.
        s_pSharedAnimationCache = new CCAnimationCache();
        s_pSharedAnimationCache->init();
    }
    return s_pSharedAnimationCache;
}

// Clears the pointer as well, so the next sharedAnimationCache() call starts with an empty cache.
// Animations obtained from animationByName and not retained may be gone after this.
void CCAnimationCache::purgeSharedAnimationCache()
{
    CC_SAFE_RELEASE_NULL(s_pSharedAnimationCache);
}

bool CCAnimationCache::init()
{
    m_pAnimations.adopt(this, new CCDictionary(), "CCAnimationCache::init");
    return true;
}

// A name already in use gets the new animation in place of the old one.
void CCAnimationCache::addAnimation(CCAnimation* animation, const char* name)
{
    CCAssertOrReturn(name, "Invalid Argument!");
    m_pAnimations->setObject(animation, name);
}

void CCAnimationCache::removeAnimationByName(const char* name)
{
    if (!name) return;
    m_pAnimations->removeObjectForKey(name);
}

CCAnimation* CCAnimationCache::animationByName(const char* name)
{
    if (!name) return nullptr;
    // The cast needs no check, because addAnimation is the only writer of this dictionary and it
    // takes a CCAnimation.
    return static_cast<CCAnimation*>(m_pAnimations->objectForKey(name));
}

// Format 1: "frames" is an array of sprite frame names, and "delay" gives the seconds for each.
// Every frame counts as one delay unit, and the animation plays once. With four names, one of them
// unknown, and a delay of 0.1, three frames are stored and getDuration() gives 0.3 seconds.
void CCAnimationCache::parseVersion1(CCDictionary* animations)
{
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(animations, element)
    {
        const char* name = element->getStrKey();
        CCDictionary* animationDict = dynamic_cast<CCDictionary*>(element->getObject());
        // Covers two cases with one check: an entry that is not a dictionary, and a dictionary
        // whose "frames" is absent or not an array.
        CCArray* frameNames = animationDict ? dynamic_cast<CCArray*>(animationDict->objectForKey("frames")) : nullptr;
        if (!frameNames)
        {
            CCLog(kNoFrames, name);
            continue;
        }
        CCArray* frames = CCArray::createWithCapacity(frameNames->count());
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(frameNames, obj)
        {
            CCSpriteFrame* spriteFrame = lookUpFrame(name, dynamic_cast<CCString*>(obj));
            if (spriteFrame) frames->addObject(newAnimationFrame(spriteFrame, 1.0f, nullptr));
        }
        if (frames->count() == 0)
        {
            CCLog("lantern: CCAnimationCache: None of the frames for animation '%s' were found in the "
                  "CCSpriteFrameCache. Animation is not being added to the Animation Cache.",
                  name);
            continue;
        }
        // Only a warning: the animation is still added with the frames that were found, and so
        // runs shorter.
        if (frames->count() != frameNames->count())
        {
            CCLog("lantern: CCAnimationCache: An animation in your dictionary refers to a frame which is not in the "
                  "CCSpriteFrameCache. Some or all of the frames for the animation '%s' may be missing.",
                  name);
        }
        // The result of valueForKey is used unchecked here and in parseVersion2, relying on it to
        // return a string object even for a missing key.
        float delay = animationDict->valueForKey("delay")->floatValue();
        sharedAnimationCache()->addAnimation(CCAnimation::create(frames, delay, 1), name);
    }
}

// Format 2: each frame is a dictionary with its own "delayUnits" and optional "notification", and
// the animation sets "delayPerUnit", "loops" and "restoreOriginalFrame". Frames of 1 and 3 units
// at 0.1 seconds per unit give 4 units, or 0.4 seconds per pass.
void CCAnimationCache::parseVersion2(CCDictionary* animations)
{
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(animations, element)
    {
        const char* name = element->getStrKey();
        CCDictionary* animationDict = dynamic_cast<CCDictionary*>(element->getObject());
        if (!animationDict)
        {
            CCLog(kNoFrames, name);
            continue;
        }
        const CCString* loops = animationDict->valueForKey("loops");
        bool restoreOriginalFrame = animationDict->valueForKey("restoreOriginalFrame")->boolValue();
        CCArray* frameDicts = dynamic_cast<CCArray*>(animationDict->objectForKey("frames"));
        if (!frameDicts)
        {
            CCLog(kNoFrames, name);
            continue;
        }
        CCArray* frames = CCArray::createWithCapacity(frameDicts->count());
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(frameDicts, obj)
        {
            CCDictionary* frameDict = dynamic_cast<CCDictionary*>(obj);
            if (!frameDict) continue;
            CCSpriteFrame* spriteFrame = lookUpFrame(name, frameDict->valueForKey("spriteframe"));
            if (!spriteFrame) continue;
            float delayUnits = frameDict->valueForKey("delayUnits")->floatValue();
            // Stays null when the key is absent or holds another type, and the frame then carries
            // no user info.
            CCDictionary* userInfo = dynamic_cast<CCDictionary*>(frameDict->objectForKey("notification"));
            frames->addObject(newAnimationFrame(spriteFrame, delayUnits, userInfo));
        }
        float delayPerUnit = animationDict->valueForKey("delayPerUnit")->floatValue();
        // Testing the length tells a missing value from a written zero: no "loops" gives 1, "0"
        // gives 0 and "3" gives 3. A negative number wraps, so "-1" becomes the largest unsigned
        // value.
        unsigned int loopCount = loops->length() ? static_cast<unsigned int>(loops->intValue()) : 1;
        CCScopedRef<CCAnimation> animation = ccScopedIfInit<CCAnimation>([&](CCAnimation* p) {
            p->initWithAnimationFrames(frames, delayPerUnit, loopCount);
            return true;
        });
        // Set after init, because initWithAnimationFrames has no parameter for it.
        animation->setRestoreOriginalFrame(restoreOriginalFrame);
        sharedAnimationCache()->addAnimation(animation.get(), name);
    }
}

void CCAnimationCache::addAnimationsWithDictionary(CCDictionary* dictionary, const char* plist)
{
    CCDictionary* animations = dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey("animations")) : nullptr;
    if (!animations)
    {
        CCLog("lantern: CCAnimationCache: No animations were found in provided dictionary.");
        return;
    }
    // A dictionary without "properties" is read as format 1 and loads no sheets; its frames must
    // already be in the sprite frame cache.
    int version = 1;
    CCDictionary* properties = dynamic_cast<CCDictionary*>(dictionary->objectForKey("properties"));
    if (properties)
    {
        version = properties->valueForKey("format")->intValue();
        CCArray* sheets = dynamic_cast<CCArray*>(properties->objectForKey("spritesheets"));
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(sheets, obj)
        {
            CCString* sheet = dynamic_cast<CCString*>(obj);
            if (!sheet) continue;
            if (plist)
            {
                // With a plist name, sheet names are resolved relative to that plist; without one
                // they go to the sprite frame cache as written.
                std::string path =
                    CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(sheet->getCString(), plist);
                CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path.c_str());
            }
            else
            {
                CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet->getCString());
            }
        }
    }
    switch (version)
    {
    case 1:
        parseVersion1(animations);
        break;
    case 2:
        parseVersion2(animations);
        break;
    // No animation is added for an unknown format, but the sheets listed have already been loaded
    // by now.
    default:
        CCAssert(false, "Invalid animation format");
        break;
    }
}

void CCAnimationCache::addAnimationsWithFile(const char* plist)
{
    CCAssertOrReturn(plist, "Invalid texture file name");
    std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(path.c_str());
    CCAssertOrReturn(dict, "CCAnimationCache: File could not be found");
    // Passes the name as the caller gave it, not the resolved path, as the base for finding the
    // sprite sheets.
    addAnimationsWithDictionary(dict, plist);
}

NS_CC_END
