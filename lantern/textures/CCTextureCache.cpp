#include "textures/CCTextureCache.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include <limits.h>
#include <unistd.h>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "cocoa/ccCreateIfInit.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/CCThread.h"
#include "script_support/CCScriptSupport.h"
#include "support/OwnedThread.h"
#include "support/ShutdownRegistry.h"
#include "textures/CCTexture2D.h"

NS_CC_BEGIN

namespace {

// One asynchronous request, made and deleted on the main thread.
struct _AsyncStruct
{
    std::string filename;
    // What the loader reads: the full path, anchored at the working directory when relative.
    std::string source;
    CCObject* target;
    SEL_CallFuncO selector;
    int handler;
    // Called with the full path when the load ends without a texture; may be null.
    SEL_CallFuncO failed;
};

// One decoded file; the image is null when the loader could not take or decode it.
struct _ImageInfo
{
    _AsyncStruct* asyncStruct;
    CCImage* image;
    EImageFormat imageType;
};

std::deque<_AsyncStruct*>* s_pAsyncStructQueue = nullptr;
std::deque<_ImageInfo*>* s_pImageQueue = nullptr;
std::mutex s_asyncStructQueueMutex;
std::mutex s_ImageInfoMutex;
std::mutex s_SleepMutex;
std::condition_variable s_SleepCondition;
OwnedThread s_loadingThread;
int64_t s_nAsyncRefCount = 0;
bool need_quit = false;

CCTextureCache* g_sharedTextureCache = nullptr;

std::string lowerCase(const std::string& s)
{
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A name the file utilities left relative opens from the working directory, as a synchronous
// load opens it; the loader thread must not consult the file utilities, so it is done here.
std::string anchoredPath(const std::string& path)
{
    char cwd[PATH_MAX];
    if (path.empty() || path[0] == '/' || !getcwd(cwd, sizeof(cwd)))
    {
        return path;
    }
    return std::string(cwd) + "/" + path;
}

bool contains(const std::string& s, const char* part)
{
    return s.find(part) != std::string::npos;
}

// The loader thread's format test: letter case matters.
EImageFormat asyncImageFormat(const std::string& path)
{
    if (contains(path, ".jpg") || contains(path, ".jpeg"))
    {
        return kFmtJpg;
    }
    if (contains(path, ".png") || contains(path, ".PNG"))
    {
        return kFmtPng;
    }
    if (contains(path, ".tiff") || contains(path, ".TIFF"))
    {
        return kFmtTiff;
    }
    if (contains(path, ".webp") || contains(path, ".WEBP"))
    {
        return kFmtWebp;
    }
    return kFmtUnKnown;
}

void pushImageInfo(_ImageInfo* info)
{
    std::lock_guard<std::mutex> lock(s_ImageInfoMutex);
    s_pImageQueue->push_back(info);
}

void loadImageData(_AsyncStruct* pAsyncStruct)
{
    EImageFormat imageType = asyncImageFormat(pAsyncStruct->filename);
    _ImageInfo* info = new _ImageInfo{pAsyncStruct, nullptr, imageType};
    if (imageType != kFmtUnKnown)
    {
        info->image = ccNewIfInit<CCImage>(
            [&](CCImage* p) { return p->initWithImageFileThreadSafe(pAsyncStruct->source.c_str(), imageType); });
    }
    pushImageInfo(info);
}

void loadImage()
{
    while (true)
    {
        CCThread thread;
        thread.createAutoreleasePool();
        _AsyncStruct* pAsyncStruct = nullptr;
        {
            std::lock_guard<std::mutex> lock(s_asyncStructQueueMutex);
            if (!s_pAsyncStructQueue->empty())
            {
                pAsyncStruct = s_pAsyncStructQueue->front();
                s_pAsyncStructQueue->pop_front();
            }
        }
        if (pAsyncStruct)
        {
            loadImageData(pAsyncStruct);
            continue;
        }
        std::unique_lock<std::mutex> sleep(s_SleepMutex);
        auto queueEmpty = []() {
            std::lock_guard<std::mutex> lock(s_asyncStructQueueMutex);
            return s_pAsyncStructQueue->empty();
        };
        if (need_quit && queueEmpty())
        {
            break;
        }
        while (!need_quit && queueEmpty())
        {
            s_SleepCondition.wait(sleep);
        }
    }
}

// A script handler is called once: the cache lets go of it when its request ends, whether the
// texture was delivered, the load failed or the request was dropped.
void releaseHandler(int handler)
{
    CCScriptEngineProtocol* engine = handler ? ccScriptEngine() : nullptr;
    if (engine)
    {
        engine->removeScriptHandler(handler);
    }
}

// Completes one request on the main thread: callback when there is a texture, the failure
// callback when there is none and the request asked for it, then the target's release; the
// count and the schedule follow.
void finishRequest(CCTextureCache* cache, _AsyncStruct* request, CCTexture2D* texture)
{
    CCObject* target = request->target;
    if (texture && target && request->selector)
    {
        (target->*request->selector)(texture);
    }
    else if (!texture && target && request->failed)
    {
        CCScopedRef<CCString> path(new CCString(request->filename));
        (target->*request->failed)(path.get());
    }
    if (target)
    {
        target->release();
    }
    if (texture && request->handler)
    {
        CCScriptEngineProtocol* engine = ccScriptEngine();
        if (engine)
        {
            engine->executeEvent(request->handler, "addImageAsync", texture, "CCTexture2D");
        }
    }
    releaseHandler(request->handler);
    delete request;
    --s_nAsyncRefCount;
    if (s_nAsyncRefCount == 0)
    {
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CCTextureCache::addImageAsyncCallBack), cache);
    }
}

}  // namespace

CCTextureCache* CCTextureCache::sharedTextureCache()
{
    if (!g_sharedTextureCache)
    {
        g_sharedTextureCache = new CCTextureCache();
    }
    return g_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache()
{
    CCTextureCache* cache = g_sharedTextureCache;
    g_sharedTextureCache = nullptr;
    CC_SAFE_RELEASE(cache);
}

void CCTextureCache::reloadAllTextures()
{
}

CCTextureCache::CCTextureCache() : m_pTextures(nullptr)
{
    CCAssert(g_sharedTextureCache == nullptr, "Attempted to allocate a second instance of a singleton.");
    m_pTextures = new CCDictionary();
}

CCTextureCache::~CCTextureCache()
{
    stopLoader();
    CC_SAFE_RELEASE(m_pTextures);
    if (g_sharedTextureCache == this)
    {
        g_sharedTextureCache = nullptr;
    }
}

void CCTextureCache::stopLoader()
{
    if (!s_pAsyncStructQueue)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> sleep(s_SleepMutex);
        need_quit = true;
        s_SleepCondition.notify_one();
    }
    if (!s_loadingThread.joinWithin(ShutdownRegistry::kWorkerLimit))
    {
        return;  // the loader still reads the queues: they stay
    }
    // Results never delivered (the scheduler was emptied under pending loads) are dropped
    // with their images and targets, so the next cache starts from nothing.
    for (_ImageInfo* info : *s_pImageQueue)
    {
        CC_SAFE_RELEASE(info->image);
        CC_SAFE_RELEASE(info->asyncStruct->target);
        releaseHandler(info->asyncStruct->handler);
        delete info->asyncStruct;
        delete info;
    }
    delete s_pImageQueue;
    delete s_pAsyncStructQueue;
    s_pImageQueue = nullptr;
    s_pAsyncStructQueue = nullptr;
    s_nAsyncRefCount = 0;
    need_quit = false;
}

CCTexture2D* CCTextureCache::addImage(const char* fileimage)
{
    CCAssertOrReturn(fileimage != nullptr, "TextureCache: fileimage MUST not be NULL", nullptr);
    std::string pathKey = CCFileUtils::sharedFileUtils()->fullPathForFilename(fileimage);
    if (pathKey.empty())
    {
        return nullptr;
    }
    CCTexture2D* texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(pathKey));
    if (texture)
    {
        return texture;
    }
    std::string lowerPath = lowerCase(pathKey);
    if (contains(lowerPath, ".pvr"))
    {
        return addPVRImage(pathKey.c_str());
    }
    if (contains(lowerPath, ".pkm"))
    {
        return addETCImage(pathKey.c_str());
    }
    EImageFormat eImageFormat = kFmtUnKnown;
    if (contains(lowerPath, ".png"))
    {
        eImageFormat = kFmtPng;
    }
    else if (contains(lowerPath, ".jpg") || contains(lowerPath, ".jpeg"))
    {
        eImageFormat = kFmtJpg;
    }
    else if (contains(lowerPath, ".tif") || contains(lowerPath, ".tiff"))
    {
        eImageFormat = kFmtTiff;
    }
    else if (contains(lowerPath, ".webp"))
    {
        eImageFormat = kFmtWebp;
    }
    CCScopedRef<CCImage> image =
        ccScopedIfInit<CCImage>([&](CCImage* p) { return p->initWithImageFile(pathKey.c_str(), eImageFormat); });
    if (image)
    {
        texture = ccNewIfInit<CCTexture2D>([&](CCTexture2D* p) { return p->initWithImage(image.get()); });
        if (texture)
        {
            m_pTextures->setObject(texture, pathKey);
            texture->release();
        }
        else
        {
            CCLog("lantern: Couldn't create texture for file:%s in CCTextureCache", fileimage);
        }
    }
    return texture;
}

// Compressed-texture files: cached under the name asked for, loaded from its full path.
static CCTexture2D* addCompressedImage(CCDictionary* textures, const char* path,
                                       bool (CCTexture2D::*init)(const char*), const char* kind)
{
    CCAssertOrReturn(path != nullptr, "TextureCache: fileimage MUST not be nil", nullptr);
    std::string key(path);
    CCTexture2D* texture = static_cast<CCTexture2D*>(textures->objectForKey(key));
    if (texture)
    {
        return texture;
    }
    std::string fullpath = CCFileUtils::sharedFileUtils()->fullPathForFilename(key.c_str());
    texture = ccNewIfInit<CCTexture2D>([&](CCTexture2D* p) { return (p->*init)(fullpath.c_str()); });
    if (texture)
    {
        textures->setObject(texture, key);
        texture->autorelease();
        return texture;
    }
    CCLog("lantern: Couldn't add %s:%s in CCTextureCache", kind, key.c_str());
    return nullptr;
}

CCTexture2D* CCTextureCache::addPVRImage(const char* path)
{
    return addCompressedImage(m_pTextures, path, &CCTexture2D::initWithPVRFile, "PVRImage");
}

CCTexture2D* CCTextureCache::addETCImage(const char* path)
{
    return addCompressedImage(m_pTextures, path, &CCTexture2D::initWithETCFile, "ETCImage");
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key)
{
    CCAssertOrReturn(image != nullptr, "TextureCache: image MUST not be nil", nullptr);
    std::string forKey;
    if (key)
    {
        forKey = CCFileUtils::sharedFileUtils()->fullPathForFilename(key);
        CCTexture2D* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(forKey));
        if (cached)
        {
            return cached;
        }
    }
    CCTexture2D* texture = ccNewIfInit<CCTexture2D>([&](CCTexture2D* p) { return p->initWithImage(image); });
    if (!texture)
    {
        return nullptr;
    }
    if (key)
    {
        m_pTextures->setObject(texture, forKey);
        texture->autorelease();
    }
    else
    {
        CCLog("lantern: Couldn't add UIImage in CCTextureCache");
    }
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const char* key)
{
    if (!key)
    {
        return nullptr;
    }
    return static_cast<CCTexture2D*>(
        m_pTextures->objectForKey(CCFileUtils::sharedFileUtils()->fullPathForFilename(key)));
}

void CCTextureCache::removeTextureForKey(const char* textureKeyName)
{
    if (!textureKeyName)
    {
        return;
    }
    m_pTextures->removeObjectForKey(CCFileUtils::sharedFileUtils()->fullPathForFilename(textureKeyName));
}

void CCTextureCache::removeTexture(CCTexture2D* texture)
{
    if (!texture)
    {
        return;
    }
    CCArray* keys = m_pTextures->allKeysForObject(texture);
    if (keys)
    {
        m_pTextures->removeObjectsForKeys(keys);
    }
}

void CCTextureCache::removeAllTextures()
{
    m_pTextures->removeAllObjects();
}

void CCTextureCache::removeUnusedTextures()
{
    if (m_pTextures->count() == 0)
    {
        return;
    }
    std::vector<CCDictElement*> unused;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element)
    {
        CCLogDebug("lantern: CCTextureCache: texture: %s", element->getStrKey());
        if (element->getObject()->retainCount() == 1)
        {
            unused.push_back(element);
        }
    }
    for (CCDictElement* e : unused)
    {
        CCLogDebug("lantern: CCTextureCache: removing unused texture: %s", e->getStrKey());
        m_pTextures->removeObjectForElememt(e);
    }
}

const char* CCTextureCache::keyForTexture(CCTexture2D* texture)
{
    if (!texture || m_pTextures->count() == 0)
    {
        return nullptr;
    }
    CCArray* keys = m_pTextures->allKeysForObject(texture);
    if (!keys || keys->count() == 0)
    {
        return nullptr;
    }
    return static_cast<CCString*>(keys->objectAtIndex(0))->getCString();
}

CCDictionary* CCTextureCache::snapshotTextures()
{
    CCDictionary* snapshot = CCDictionary::create();
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element)
    {
        snapshot->setObject(element->getObject(), element->getStrKey());
    }
    return snapshot;
}

void CCTextureCache::dumpCachedTextureInfo()
{
    unsigned int count = 0;
    unsigned int totalBytes = 0;
    CCDictElement* element = nullptr;
    CCDICT_FOREACH(m_pTextures, element)
    {
        CCTexture2D* tex = static_cast<CCTexture2D*>(element->getObject());
        unsigned int bpp = tex->bitsPerPixelForFormat();
        unsigned int bytes = tex->getPixelsWide() * tex->getPixelsHigh() * bpp / 8;
        totalBytes += bytes;
        count++;
        CCLogDebug("lantern: \"%s\" rc=%lu id=%lu %lu x %lu @ %ld bpp => %lu KB", element->getStrKey(),
              static_cast<unsigned long>(tex->retainCount()), static_cast<unsigned long>(tex->getName()),
              static_cast<unsigned long>(tex->getPixelsWide()), static_cast<unsigned long>(tex->getPixelsHigh()),
              static_cast<long>(bpp), static_cast<unsigned long>(bytes / 1024));
    }
    CCLogDebug("lantern: CCTextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)", static_cast<long>(count),
          static_cast<unsigned long>(totalBytes / 1024), static_cast<double>(totalBytes / (1024.0f * 1024.0f)));
}

void CCTextureCache::addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector)
{
    addImageAsyncImpl(path, target, selector, 0);
}

void CCTextureCache::addImageAsync(const char* path, CCObject* target, SEL_CallFuncO selector, SEL_CallFuncO failed)
{
    addImageAsyncImpl(path, target, selector, 0, failed);
}

void CCTextureCache::addImageAsync(const char* path, int nHandler)
{
    addImageAsyncImpl(path, nullptr, nullptr, nHandler);
}

void CCTextureCache::addImageAsyncImpl(const char* path, CCObject* target, SEL_CallFuncO selector, int nHandler,
                                       SEL_CallFuncO failed)
{
    if (!path)
    {
        releaseHandler(nHandler);
    }
    CCAssertOrReturn(path != nullptr, "TextureCache: fileimage MUST not be NULL");
    std::string pathKey = CCFileUtils::sharedFileUtils()->fullPathForFilename(path);
    CCTexture2D* texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(pathKey));
    if (texture)
    {
        if (target && selector)
        {
            (target->*selector)(texture);
        }
        if (nHandler)
        {
            CCScriptEngineProtocol* engine = ccScriptEngine();
            if (engine)
            {
                engine->executeEvent(nHandler, "addImageAsync", texture, "CCTexture2D");
            }
        }
        releaseHandler(nHandler);
        return;
    }

    if (!s_pAsyncStructQueue)
    {
        s_pAsyncStructQueue = new std::deque<_AsyncStruct*>();
        s_pImageQueue = new std::deque<_ImageInfo*>();
        need_quit = false;
        s_loadingThread = OwnedThread("texture loader", loadImage);
        ShutdownRegistry::join(ShutdownRegistry::kWorkers, "texture loader", &CCTextureCache::stopLoader);
    }
    if (s_nAsyncRefCount == 0)
    {
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(CCTextureCache::addImageAsyncCallBack), this, 0, false);
    }
    ++s_nAsyncRefCount;
    if (target)
    {
        target->retain();
    }
    _AsyncStruct* data = new _AsyncStruct{pathKey, anchoredPath(pathKey), target, selector, nHandler, failed};
    {
        std::lock_guard<std::mutex> lock(s_asyncStructQueueMutex);
        s_pAsyncStructQueue->push_back(data);
    }
    std::lock_guard<std::mutex> sleep(s_SleepMutex);
    s_SleepCondition.notify_one();
}

void CCTextureCache::addImageAsyncCallBack(float dt)
{
    (void)dt;
    if (!s_pImageQueue)
    {
        return;
    }
    _ImageInfo* info = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_ImageInfoMutex);
        if (s_pImageQueue->empty())
        {
            return;
        }
        info = s_pImageQueue->front();
        s_pImageQueue->pop_front();
    }
    _AsyncStruct* request = info->asyncStruct;
    CCTexture2D* texture = nullptr;
    if (info->image)
    {
        texture = ccNewIfInit<CCTexture2D>([&](CCTexture2D* p) { return p->initWithImage(info->image); });
        if (texture)
        {
            m_pTextures->setObject(texture, request->filename);
            texture->autorelease();
        }
        else
        {
            // Too large for the GPU: nothing is cached or handed over.
            CCLog("lantern: Couldn't create texture for file:%s in CCTextureCache", request->filename.c_str());
        }
        info->image->release();
    }
    else if (info->imageType == kFmtUnKnown)
    {
        CCLog("unsupported format %s", request->filename.c_str());
    }
    else
    {
        CCLog("can not load %s", request->filename.c_str());
    }
    delete info;
    finishRequest(this, request, texture);
}

NS_CC_END
