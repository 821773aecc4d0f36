#include "textures/CCTextureCache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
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
    CCObject* target;  // owning
    SEL_CallFuncO selector;
    int handler;
    // Called with the full path when the load ends without a texture; may be null.
    SEL_CallFuncO failed;
};

// One decoded file; the image is null when the loader could not take or decode it.
struct _ImageInfo
{
    _AsyncStruct* asyncStruct;
    CCImage* image;  // owning
    EImageFormat imageType;
};

std::deque<_AsyncStruct*>* s_pAsyncStructQueue = nullptr;
std::deque<_ImageInfo*>* s_pImageQueue = nullptr;
// The request queue, the request being read, each thread's quit flag and the hand-over of a
// result to the image queue.
std::mutex s_asyncStructQueueMutex;
std::mutex s_ImageInfoMutex;
std::mutex s_SleepMutex;
std::condition_variable s_SleepCondition;
OwnedThread s_loadingThread;
int64_t s_nAsyncRefCount = 0;
// The request the loader reads (it works on copies of its path); the stop takes it over.
_AsyncStruct* s_pReading = nullptr;
// Set by the stop for the thread it stops: a thread only ever reads its own, so one let go at
// the end never takes a request of the thread started after it.
std::shared_ptr<std::atomic<bool>> s_quit;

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

// The loader's loop. Once its quit flag is set (under the queue lock) it takes nothing more and
// hands nothing over: the stop owns the queues and the request being read, so a thread left
// running past the shutdown limit touches nothing the stop frees.
void loadImage(std::shared_ptr<std::atomic<bool>> quit)
{
    while (true)
    {
        CCThread thread;
        thread.createAutoreleasePool();
        std::string source;
        EImageFormat imageType = kFmtUnKnown;
        _AsyncStruct* pAsyncStruct = nullptr;
        {
            std::lock_guard<std::mutex> lock(s_asyncStructQueueMutex);
            if (*quit)
            {
                break;
            }
            if (!s_pAsyncStructQueue->empty())
            {
                pAsyncStruct = s_pAsyncStructQueue->front();
                s_pAsyncStructQueue->pop_front();
                s_pReading = pAsyncStruct;
                source = pAsyncStruct->source;
                imageType = asyncImageFormat(pAsyncStruct->filename);
            }
        }
        if (pAsyncStruct)
        {
            CCImage* image = nullptr;
            if (imageType != kFmtUnKnown)
            {
                image = ccNewIfInit<CCImage>(
                    [&](CCImage* p) { return p->initWithImageFileThreadSafe(source.c_str(), imageType); });
            }
            std::lock_guard<std::mutex> lock(s_asyncStructQueueMutex);
            if (*quit)
            {
                CC_SAFE_RELEASE(image);  // the request went with the stop
                break;
            }
            s_pReading = nullptr;
            pushImageInfo(new _ImageInfo{pAsyncStruct, image, imageType});
            continue;
        }
        std::unique_lock<std::mutex> sleep(s_SleepMutex);
        auto idle = [&quit]() {
            std::lock_guard<std::mutex> lock(s_asyncStructQueueMutex);
            return !*quit && s_pAsyncStructQueue->empty();
        };
        while (idle())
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

CCTextureCache::CCTextureCache()
{
    CCAssert(g_sharedTextureCache == nullptr, "Attempted to allocate a second instance of a singleton.");
    m_pTextures.adopt(this, new CCDictionary(), "CCTextureCache");
}

CCTextureCache::~CCTextureCache()
{
    stopLoader();
    m_pTextures.reset();
    if (g_sharedTextureCache == this)
    {
        g_sharedTextureCache = nullptr;
    }
}

namespace {

// Drops a request that will not be delivered: its target and handler go, with no callback.
void dropRequest(_AsyncStruct* request)
{
    CC_SAFE_RELEASE(request->target);
    releaseHandler(request->handler);
    delete request;
}

}  // namespace

void CCTextureCache::stopLoader()
{
    if (!s_pAsyncStructQueue)
    {
        return;
    }
    // The requests not yet read leave under the lock, so the thread ends after the file it reads.
    std::deque<_AsyncStruct*> dropped;
    {
        std::lock_guard<std::mutex> lock(s_asyncStructQueueMutex);
        dropped.swap(*s_pAsyncStructQueue);
        if (s_pReading)
        {
            dropped.push_back(s_pReading);
            s_pReading = nullptr;
        }
        *s_quit = true;
    }
    {
        std::lock_guard<std::mutex> sleep(s_SleepMutex);
        s_SleepCondition.notify_all();
    }
    for (_AsyncStruct* request : dropped)
    {
        dropRequest(request);
    }
    // A thread left running hands nothing over any more (its flag is set): what it held is
    // dropped here either way.
    s_loadingThread.joinWithin(ShutdownRegistry::kWorkerLimit);
    // Results never delivered (the scheduler was emptied under pending loads) are dropped
    // with their images and targets, so the next cache starts from nothing.
    std::deque<_ImageInfo*>* images = nullptr;
    std::deque<_AsyncStruct*>* requests = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_asyncStructQueueMutex);
        std::swap(images, s_pImageQueue);
        std::swap(requests, s_pAsyncStructQueue);
        s_quit.reset();
    }
    for (_ImageInfo* info : *images)
    {
        CC_SAFE_RELEASE(info->image);
        dropRequest(info->asyncStruct);
        delete info;
    }
    delete images;
    delete requests;
    s_nAsyncRefCount = 0;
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
            storeTexture(texture, pathKey);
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
    CCTexture2D* texture = addCompressedImage(m_pTextures, path, &CCTexture2D::initWithPVRFile, "PVRImage");
    if (texture)
    {
        storeTexture(texture, path);  // already stored: lists the key
    }
    return texture;
}

CCTexture2D* CCTextureCache::addETCImage(const char* path)
{
    CCTexture2D* texture = addCompressedImage(m_pTextures, path, &CCTexture2D::initWithETCFile, "ETCImage");
    if (texture)
    {
        storeTexture(texture, path);  // already stored: lists the key
    }
    return texture;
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
        storeTexture(texture, forKey);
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
    const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(textureKeyName);
    if (CCTexture2D* texture = key.empty() ? nullptr : static_cast<CCTexture2D*>(m_pTextures->objectForKey(key)))
    {
        forgetKey(texture, key);
    }
    m_pTextures->removeObjectForKey(key);
}

void CCTextureCache::removeTexture(CCTexture2D* texture)
{
    if (!texture)
    {
        return;
    }
    auto found = m_keysOfTexture.find(texture);
    if (found == m_keysOfTexture.end())
    {
        return;
    }
    const std::vector<std::string> keys = std::move(found->second);
    m_keysOfTexture.erase(found);
    for (const std::string& key : keys)
    {
        m_pTextures->removeObjectForKey(key);
    }
}

void CCTextureCache::removeAllTextures()
{
    m_keysOfTexture.clear();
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
        forgetKey(static_cast<CCTexture2D*>(e->getObject()), e->getStrKey());
        m_pTextures->removeObjectForElememt(e);
    }
}

const char* CCTextureCache::keyForTexture(CCTexture2D* texture)
{
    auto found = texture ? m_keysOfTexture.find(texture) : m_keysOfTexture.end();
    if (found == m_keysOfTexture.end() || found->second.empty())
    {
        return nullptr;
    }
    return CCString::create(found->second.front())->getCString();
}

void CCTextureCache::storeTexture(CCTexture2D* texture, const std::string& key)
{
    CCTexture2D* old = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key));
    if (old != texture)
    {
        if (old)
        {
            forgetKey(old, key);  // the dictionary moves the key to its end, now the new texture's
        }
        m_pTextures->setObject(texture, key);
    }
    if (m_pTextures->objectForKey(key) != texture)
    {
        return;  // refused (an empty key)
    }
    std::vector<std::string>& keys = m_keysOfTexture[texture];
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
    {
        keys.push_back(key);
    }
}

void CCTextureCache::forgetKey(CCTexture2D* texture, const std::string& key)
{
    auto found = m_keysOfTexture.find(texture);
    if (found == m_keysOfTexture.end())
    {
        return;
    }
    std::vector<std::string>& keys = found->second;
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    if (keys.empty())
    {
        m_keysOfTexture.erase(found);
    }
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
        s_quit = std::make_shared<std::atomic<bool>>(false);
        s_loadingThread = OwnedThread("texture loader", [quit = s_quit] { loadImage(quit); });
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
            storeTexture(texture, request->filename);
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
