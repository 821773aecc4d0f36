/*
 * Keeps sprite frames by name, filled from plist files or added singly, with a second table that
 * leads from alias names to frame names. Loading a plist reads it into a dictionary, finds its
 * texture and makes a frame for each entry whose name is not yet taken. A set of plist names
 * prevents a second load of the same file. Methods that drop frames without knowing their plist
 * clear that set, so the files can be read again.
 */
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cstdlib>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCNS.h"
#include "cocoa/CCString.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_BEGIN

static CCSpriteFrameCache* pSharedSpriteFrameCache = nullptr;

namespace {

const char* kReader = "addSpriteFramesWithDictionary";

float floatOf(CCDictionary* d, const char* key)
{
    return d->valueForKey(key)->floatValue();
}

}  // namespace

// The set starts as null so that the delete in init() does nothing on the first run.
CCSpriteFrameCache::CCSpriteFrameCache()
    : m_pLoadedFileNames(nullptr)
{
}

CCSpriteFrameCache::~CCSpriteFrameCache()
{
    m_pSpriteFrames.reset();
    m_pSpriteFramesAliases.reset();
    delete m_pLoadedFileNames;
}

// The cache is made on first use, so after a purge the next call starts a new, empty one.
CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache()
{
    if (!pSharedSpriteFrameCache)
    {
        pSharedSpriteFrameCache = new CCSpriteFrameCache();
        pSharedSpriteFrameCache->init();
    }
    return pSharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache()
{
    CC_SAFE_RELEASE_NULL(pSharedSpriteFrameCache);
}

bool CCSpriteFrameCache::init()
{
    delete m_pLoadedFileNames;
    // The pointer is nulled between delete and new, so that an exception in between cannot leave
    // the destructor a pointer already deleted.
    m_pLoadedFileNames = nullptr;
    m_pSpriteFrames.adopt(this, new CCDictionary(), "CCSpriteFrameCache::init");
    m_pSpriteFramesAliases.adopt(this, new CCDictionary(), "CCSpriteFrameCache::init");
    m_pLoadedFileNames = new std::set<std::string>();
    return true;
}

// The dictionary comes back with a reference the caller must release; the callers here put it into
// a CCScopedRef at once. An unreadable file is logged and gives null.
CCDictionary* CCSpriteFrameCache::readPlist(const char* plist)
{
    std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(path.c_str());
    if (!dict) CCLog("CCSpriteFrameCache: couldn't read plist file %s", plist);
    return dict;
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture)
{
    if (!dictionary) return;
    CCDictionary* metadata = dynamic_cast<CCDictionary*>(dictionary->objectForKey("metadata"));
    CCDictionary* frames = dynamic_cast<CCDictionary*>(dictionary->objectForKey("frames"));
    // A plist without metadata counts as format 0. The format is checked before the frames, so an
    // unsupported one is reported even when there are no frames.
    int format = metadata ? metadata->valueForKey("format")->intValue() : 0;
    CCAssertOrReturn(format >= 0 && format <= 3,
                     "format is not supported for CCSpriteFrameCache addSpriteFramesWithDictionary:textureFilename:");
    if (!frames) return;

    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element)
    {
        CCDictionary* frameDict = dynamic_cast<CCDictionary*>(element->getObject());
        const char* name = element->getStrKey();
        if (!frameDict || !name) continue;
        // A name already in the cache keeps its frame, so a plist can be loaded again to bring
        // back only the missing ones. The aliases of a skipped entry are not read either.
        if (m_pSpriteFrames->objectForKey(name)) continue;

        // This reference ends with the loop pass and leaves the one the dictionary takes.
        // removeUnusedSpriteFrames() depends on that, as it takes a count of 1 to mean unused.
        CCScopedRef<CCSpriteFrame> held(new CCSpriteFrame());
        CCSpriteFrame* frame = held.get();
        if (format == 0)
        {
            // The sign is dropped, so -64 counts as 64. A size of 0 only causes a warning and the
            // frame is still made.
            int ow = std::abs(frameDict->valueForKey("originalWidth")->intValue());
            int oh = std::abs(frameDict->valueForKey("originalHeight")->intValue());
            if (ow == 0 || oh == 0)
            {
                CCLog("%s : %s", kReader,
                      "lantern: WARNING: originalWidth/Height not found on the CCSpriteFrame. AnchorPoint won't "
                      "work as expected. Regenrate the .plist");
            }
            frame->initWithTexture(texture,
                                   CCRect(floatOf(frameDict, "x"), floatOf(frameDict, "y"),
                                          floatOf(frameDict, "width"), floatOf(frameDict, "height")),
                                   false, CCPoint(floatOf(frameDict, "offsetX"), floatOf(frameDict, "offsetY")),
                                   CCSize(static_cast<float>(ow), static_cast<float>(oh)));
        }
        else if (format == 1 || format == 2)
        {
            // Format 1 never asks for a rotation; only format 2 reads the key.
            bool rotated = format == 2 && frameDict->valueForKey("rotated")->boolValue();
            frame->initWithTexture(texture, CCRectFromString(frameDict->valueForKey("frame")->getCString()), rotated,
                                   CCPointFromString(frameDict->valueForKey("offset")->getCString()),
                                   CCSizeFromString(frameDict->valueForKey("sourceSize")->getCString()));
        }
        else
        {
            CCSize spriteSize = CCSizeFromString(frameDict->valueForKey("spriteSize")->getCString());
            CCPoint spriteOffset = CCPointFromString(frameDict->valueForKey("spriteOffset")->getCString());
            CCSize sourceSize = CCSizeFromString(frameDict->valueForKey("spriteSourceSize")->getCString());
            // Only the origin of this rectangle is used; the size comes from spriteSize. A
            // textureRect at (10, 20) with a spriteSize of 32 by 64 gives the frame (10, 20, 32,
            // 64).
            CCRect textureRect = CCRectFromString(frameDict->valueForKey("textureRect")->getCString());
            bool rotated = frameDict->valueForKey("textureRotated")->boolValue();

            CCArray* aliases = dynamic_cast<CCArray*>(frameDict->objectForKey("aliases"));
            // The alias table stores the frame's name, not the frame, so an alias does not raise
            // the frame's retain count and a lookup takes a second step.
            CCString* frameKey = CCString::create(name);
            CCObject* obj = nullptr;
            CCARRAY_FOREACH(aliases, obj)
            {
                CCString* alias = dynamic_cast<CCString*>(obj);
                if (!alias) continue;
                std::string oneAlias = alias->getCString();
                // The warning does not stop the alias: the entry is set anyway and then leads to
                // the later frame.
                if (m_pSpriteFramesAliases->objectForKey(oneAlias))
                {
                    std::string warning = "lantern: WARNING: an alias with name " + oneAlias + " already exists";
                    CCLog("%s : %s", kReader, warning.c_str());
                }
                m_pSpriteFramesAliases->setObject(frameKey, oneAlias);
            }
            frame->initWithTexture(texture,
                                   CCRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width,
                                          spriteSize.height),
                                   rotated, spriteOffset, sourceSize);
        }
        m_pSpriteFrames->setObject(frame, name);
    }
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist, CCTexture2D* pobTexture)
{
    if (!pszPlist) return;
    // The name is compared as it was passed in, so another spelling of the same path counts as a
    // different file. Its frames would still be skipped by name.
    if (m_pLoadedFileNames->count(pszPlist)) return;
    // Released however the call ends: a refused format unwinds as a Lua error.
    CCScopedRef<CCDictionary> dict(readPlist(pszPlist));
    if (!dict) return;
    addSpriteFramesWithDictionary(dict.get(), pobTexture);
    // Recorded only after the plist was read, so a file that could not be read is tried again at
    // the next call.
    m_pLoadedFileNames->insert(pszPlist);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName)
{
    CCAssertOrReturn(textureFileName, "texture name should not be null");
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureFileName);
    if (texture)
        addSpriteFramesWithFile(plist, texture);
    else
        CCLog("lantern: CCSpriteFrameCache: couldn't load texture file. File not found %s", textureFileName);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* pszPlist)
{
    CCAssertOrReturn(pszPlist, "plist filename should not be NULL");
    if (m_pLoadedFileNames->count(pszPlist)) return;
    CCScopedRef<CCDictionary> dict(readPlist(pszPlist));
    if (!dict) return;

    std::string texturePath;
    CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"));
    // A texture named in the metadata is looked for relative to the plist. Without one, the
    // plist's own name with its ending changed is used.
    if (metadata) texturePath = metadata->valueForKey("textureFileName")->getCString();
    if (!texturePath.empty())
    {
        texturePath =
            CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(texturePath.c_str(), pszPlist);
    }
    else
    {
        texturePath = pszPlist;
        // For example, "ui/menu.plist" becomes "ui/menu.png". A name without a dot just gets the
        // ending added.
        size_t dot = texturePath.find_last_of('.');
        if (dot != std::string::npos) texturePath.erase(dot);
        texturePath += ".png";
        CCLogDebug("lantern: CCSpriteFrameCache: Trying to use file %s as texture", texturePath.c_str());
    }

    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (texture)
    {
        addSpriteFramesWithDictionary(dict.get(), texture);
        // Reached only with a texture, so a plist whose image failed to load is not marked and can
        // be loaded later.
        m_pLoadedFileNames->insert(pszPlist);
    }
    else
    {
        CCLog("lantern: CCSpriteFrameCache: Couldn't load texture %s of %s", texturePath.c_str(), pszPlist);
    }
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* pobFrame, const char* pszFrameName)
{
    CCAssertOrReturn(pszFrameName, "Invalid Argument!");
    // Unlike loading from a plist, this replaces a frame already stored under the name.
    m_pSpriteFrames->setObject(pobFrame, pszFrameName);
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* pszName)
{
    CCAssertOrReturn(pszName, "CCSpriteFrameCache::spriteFrameByName() - invalid pszName", nullptr);
    // A real frame name goes before an alias of the same name. The frame is returned without an
    // extra reference, so a caller that keeps it has to retain it.
    CCSpriteFrame* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(pszName));
    if (frame) return frame;
    CCString* key = static_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(pszName));
    if (!key) return nullptr;
    frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(key->getCString()));
    // Logged only when an alias leads to a frame no longer in the cache; a name unknown to both
    // tables gives null quietly.
    if (!frame) CCLog("lantern: CCSpriteFrameCache: Frame '%s' not found", pszName);
    return frame;
}

void CCSpriteFrameCache::removeSpriteFrames()
{
    m_pSpriteFrames->removeAllObjects();
    m_pSpriteFramesAliases->removeAllObjects();
    // Without this, the load methods would take the plists for loaded and never bring the frames
    // back.
    m_pLoadedFileNames->clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames()
{
    bool removed = false;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, element)
    {
        // A count of 1 means that only the cache holds the frame. A sprite or an animation that
        // retains it raises the count and keeps it here.
        if (element->getObject()->retainCount() == 1)
        {
            CCLogDebug("lantern: CCSpriteFrameCache: removing unused frame: %s", element->getStrKey());
            m_pSpriteFrames->removeObjectForElememt(element);
            removed = true;
        }
    }
    // The cache does not record which plist a frame came from, so all names are forgotten. Loading
    // a plist again then adds only the frames that are missing.
    if (removed) m_pLoadedFileNames->clear();
}

void CCSpriteFrameCache::removeSpriteFrameByName(const char* pszName)
{
    if (!pszName) return;
    // Given an alias, this removes the frame it leads to as well as the alias itself.
    CCString* key = static_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(pszName));
    if (key)
    {
        std::string frameName = key->getCString();
        m_pSpriteFrames->removeObjectForKey(frameName);
        m_pSpriteFramesAliases->removeObjectForKey(pszName);
    }
    else
    {
        m_pSpriteFrames->removeObjectForKey(pszName);
    }
    m_pLoadedFileNames->clear();
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist)
{
    if (!plist) return;
    // The plist is read again just to learn its frame names, so the file must still be there.
    // Frames are matched by name alone, wherever they came from.
    CCScopedRef<CCDictionary> dict(readPlist(plist));
    if (!dict) return;
    removeSpriteFramesFromDictionary(dict.get());
    // Forgetting the file allows it to be loaded again. The name has to be spelled as it was when
    // loading.
    m_pLoadedFileNames->erase(plist);
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary)
{
    CCDictionary* frames = dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey("frames")) : nullptr;
    if (!frames) return;
    CCArray* keys = CCArray::create();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(frames, element)
    {
        // Only names now in the cache are collected, so frames removed earlier do no harm.
        if (element->getStrKey() && m_pSpriteFrames->objectForKey(element->getStrKey()))
            keys->addObject(CCString::create(element->getStrKey()));
    }
    m_pSpriteFrames->removeObjectsForKeys(keys);
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture)
{
    // The names are gathered first and removed afterwards, so the table does not change while it
    // is being walked.
    CCArray* keys = CCArray::create();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pSpriteFrames, element)
    {
        CCSpriteFrame* frame = static_cast<CCSpriteFrame*>(element->getObject());
        // getTexture() also covers frames made from a file name, for which it asks the texture
        // cache.
        if (frame->getTexture() == texture) keys->addObject(CCString::create(element->getStrKey()));
    }
    m_pSpriteFrames->removeObjectsForKeys(keys);
}

NS_CC_END
