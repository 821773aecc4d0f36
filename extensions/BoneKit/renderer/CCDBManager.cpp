/*
 * Loads skeleton and atlas files into one shared factory and builds armatures from them. The
 * asynchronous loads register the skeleton at once, then park a request under the full path of the
 * atlas image until the texture cache reports on it. Both cache callbacks lead to imageDone, which
 * takes the waiting requests off the map and ends them in turn through complete; cancel frees
 * those that are dropped. A request owns its script handler, its atlas data and, while it waits, a
 * reference to its target, so it must reach exactly one of complete and cancel.
 */
#include "extensions/BoneKit/renderer/CCDBManager.h"

#include <cstdint>

#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCString.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/objects/TextureAtlasData.h"
#include "extensions/BoneKit/renderer/CCDBTextureAtlas.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "script_support/CCScriptSupport.h"
#include "support/ShutdownRegistry.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace boneKit {

namespace {

CCDBManager* msCCDBManager = nullptr;
int32_t _tickCount = 0;

// Gives a script handler back to the engine; 0 stands for no handler.
void releaseHandler(int handler)
{
    if (handler == 0)
    {
        return;
    }
    if (lantern::CCScriptEngineProtocol* engine = lantern::ccScriptEngine())
    {
        engine->removeScriptHandler(handler);
    }
}

void listManager(CCDBManager* manager, lantern::CCOwnedObjects& owned) { manager->listOwned(owned); }

// The flag matters only for its initialiser, which enrols the manager with the ownership walk
// during static initialisation.
const bool s_managerListed = lantern::CCOwnershipWalk::addKind(&listManager);

}  // namespace

CCDBManager* CCDBManager::getInstance()
{
    if (!msCCDBManager)
    {
        msCCDBManager = new CCDBManager();
        // Joined on each creation, so a manager made anew after destroyInstance is also ended at
        // shutdown.
        lantern::ShutdownRegistry::join(lantern::ShutdownRegistry::kPools, "BoneKit manager", &destroyInstance);
    }
    return msCCDBManager;
}

void CCDBManager::destroyInstance()
{
    lantern::CCLogDebug("CCDBMAnager::destroyInstance");
    if (!msCCDBManager)
    {
        return;
    }
    CCDBManager* manager = msCCDBManager;
    // Cleared before anything is released: a target's destructor that asks for the manager, or
    // ends it again, does not reach the one being taken down.
    msCCDBManager = nullptr;
    manager->_detached = true;
    for (auto& entry : manager->asyncRequestMap)
    {
        cancel(entry.second);
    }
    manager->asyncRequestMap.clear();
    // Emptied here and not left to the destructor, which may run much later if the texture cache
    // still holds a reference.
    manager->factory.dispose(true);
    // The texture cache may still hold the manager as the target of an image load.
    manager->release();
}

CCDBManager::CCDBManager() : _detached(false)
{
    printTickCount();
}

CCDBManager::~CCDBManager()
{
    lantern::CCLogDebug("~CCDBMAnager");
    for (auto& entry : asyncRequestMap)
    {
        cancel(entry.second);
    }
    asyncRequestMap.clear();
    factory.dispose(true);
}

// Counts its own calls across all managers. When the constructor calls it from getInstance,
// msCCDBManager still shows as 0, because the assignment has not happened yet.
void CCDBManager::printTickCount()
{
    ++_tickCount;
    lantern::CCLogDebug("%s tickcount:%d thisptr:%d msCCDBManager:%d, sizeof(%d) %d, %d", "printTickCount", _tickCount,
          static_cast<int>(reinterpret_cast<intptr_t>(this)), static_cast<int>(reinterpret_cast<intptr_t>(msCCDBManager)),
          static_cast<int>(sizeof(CCDBManager)), static_cast<int>(sizeof(AsyncStruct)),
          static_cast<int>(sizeof(CCDBFactory)));
}

void CCDBManager::loadData(const std::string& skeletonFile, const std::string& textureAtlasFile,
                           const std::string& skeletonName, const std::string& textureAtlasName)
{
    if (!skeletonFile.empty())
    {
        factory.loadSkeletonFile(skeletonFile, skeletonName);
    }
    if (!textureAtlasFile.empty())
    {
        factory.loadTextureAtlasFile(textureAtlasFile, textureAtlasName);
    }
}

// Turns backslashes into slashes and adds a closing slash where needed: "data\hero" gives
// "data/hero/skeleton.xml" and "data/hero/texture.xml". The results are appended, so callers pass
// in empty strings.
void CCDBManager::parseXMLByDir(const std::string& path, std::string& skeletonFile, std::string& textureAtlasFile)
{
    std::string dir = path;
    for (char& c : dir)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    if (dir.empty() || dir.back() != '/')
    {
        dir += '/';
    }
    skeletonFile += dir + "skeleton.xml";
    textureAtlasFile += dir + "texture.xml";
}

void CCDBManager::loadDataByDir(const std::string& path, const std::string& skeletonName,
                                const std::string& textureAtlasName)
{
    std::string skeletonFile;
    std::string textureAtlasFile;
    parseXMLByDir(path, skeletonFile, textureAtlasFile);
    loadData(skeletonFile, textureAtlasFile, skeletonName, textureAtlasName);
}

void CCDBManager::loadDataAsync(const std::string& skeletonFile, const std::string& textureAtlasFile,
                                const std::string& skeletonName, const std::string& textureAtlasName,
                                int scriptHandler)
{
    loadDataAsyncImpl(skeletonFile, textureAtlasFile, skeletonName, textureAtlasName, nullptr, nullptr,
                      scriptHandler);
}

void CCDBManager::loadDataByDirAsync(const std::string& path, const std::string& skeletonName,
                                     const std::string& textureAtlasName, int scriptHandler)
{
    std::string skeletonFile;
    std::string textureAtlasFile;
    parseXMLByDir(path, skeletonFile, textureAtlasFile);
    loadDataAsync(skeletonFile, textureAtlasFile, skeletonName, textureAtlasName, scriptHandler);
}

void CCDBManager::listOwned(lantern::CCOwnedObjects& owned) const
{
    for (const auto& entry : factory.textureAtlasMap)
    {
        if (CCDBTextureAtlas* atlas = dynamic_cast<CCDBTextureAtlas*>(entry.second.get()))
            owned.add(atlas->getTextureAtlas());
    }
    for (const auto& entry : asyncRequestMap)
    {
        for (const AsyncStruct* request : entry.second)
        {
            if (request->retainedTarget)
                owned.add(request->target);
        }
    }
}

// Takes over scriptHandler: whichever way the load ends, the handler is released, so the caller
// must not remove it or use it for another load. The target is retained only for a real wait; when
// the load ends inside this call, complete uses the caller's pointer as it is.
void CCDBManager::loadDataAsyncImpl(const std::string& skeletonFile, const std::string& textureAtlasFile,
                                    const std::string& skeletonName, const std::string& textureAtlasName,
                                    lantern::CCObject* target, lantern::SEL_CallFuncO selector, int scriptHandler)
{
    // A target that would close an ownership ring with the manager is refused before anything is
    // loaded; neither selector nor handler is run.
    if (lantern::CCOwnershipWalk::closesRing(this, target, "CCDBManager::loadDataAsync"))
    {
        releaseHandler(scriptHandler);
        return;
    }
    factory.loadSkeletonFile(skeletonFile, skeletonName);
    AsyncStruct* request = new AsyncStruct();
    request->target = target;
    request->selector = selector;
    request->scriptHandler = scriptHandler;
    if (factory.existTextureDataInDic(textureAtlasName))
    {
        factory.loadTextureAtlasFile(textureAtlasFile, textureAtlasName);
        complete(request);
        return;
    }
    request->textureAtlasData = CCDBFactory::parseTextureAtlasFile(textureAtlasFile);
    if (!request->textureAtlasData)
    {
        // Logged by the parse; the load ends at once, without an atlas.
        complete(request);
        return;
    }
    lantern::CCFileUtils* files = lantern::CCFileUtils::sharedFileUtils();
    const std::string& imagePath = request->textureAtlasData->imagePath;
    const std::string fullPath = files->fullPathForFilename(imagePath.c_str());
    if (imagePath.empty() || !files->isFileExist(fullPath) || files->isDirectoryExist(fullPath))
    {
        // No image would ever arrive for it.
        lantern::CCLog("BoneKit: atlas %s not loaded: no image %s", textureAtlasFile.c_str(), imagePath.c_str());
        // Must follow the log, since it frees the data that imagePath refers to.
        complete(request);
        return;
    }
    std::vector<AsyncStruct*>& waiting = asyncRequestMap[fullPath];
    // Read before the push. Of two loads of one image, the first finds the list empty and starts
    // the image load, the second finds one entry and only queues. imageDone erases the entry, so a
    // later load starts afresh.
    const bool firstForImage = waiting.empty();
    waiting.push_back(request);
    lantern::CCLogDebug("loadDataAsyncImpl,size:%d", static_cast<int>(pendingRequestCount()));
    if (target)
    {
        target->retain();
        request->retainedTarget = true;
    }
    printTickCount();
    // Comes last, once the request is queued and its target retained, so a report finds everything
    // in place however soon it comes.
    if (firstForImage)
    {
        // One load per image serves every request waiting for it.
        lantern::CCTextureCache::sharedTextureCache()->addImageAsync(
            fullPath.c_str(), this, callfuncO_selector(CCDBManager::loadTextureCallback),
            callfuncO_selector(CCDBManager::loadTextureFailed));
    }
}

void CCDBManager::loadTextureCallback(lantern::CCObject* texture)
{
    // The cache passes only the texture, so its path is looked up in reverse; it has to equal the
    // full path the requests are queued under.
    const char* key =
        lantern::CCTextureCache::sharedTextureCache()->keyForTexture(static_cast<lantern::CCTexture2D*>(texture));
    const size_t pending = pendingRequestCount();
    lantern::CCLogDebug("CCDBManager::loadTextureCallback size %d", static_cast<int>(pending));
    lantern::CCLogDebug("CCDBManager::loadTextureCallback empty %d", pending == 0 ? 1 : 0);
    printTickCount();
    if (pending == 0)
    {
        lantern::CCLogDebug("asyncList is empty");
    }
    if (key)
    {
        imageDone(key, true);
    }
}

void CCDBManager::loadTextureFailed(lantern::CCObject* path)
{
    imageDone(static_cast<lantern::CCString*>(path)->getCString(), false);
}

void CCDBManager::imageDone(const std::string& fullPath, bool loaded)
{
    if (_detached)
    {
        return;
    }
    const auto found = asyncRequestMap.find(fullPath);
    if (found == asyncRequestMap.end())
    {
        return;
    }
    // Taken off the map before any callback runs: a callback that loads the same image again opens
    // a new entry, and one that ends the manager cannot free the requests this loop still holds.
    std::vector<AsyncStruct*> requests = std::move(found->second);
    asyncRequestMap.erase(found);
    if (!loaded)
    {
        lantern::CCLog("BoneKit: atlas image %s did not load; the loads waiting for it end without an atlas",
                       fullPath.c_str());
    }
    // A callback may end the manager; it stays alive until this loop is done.
    const lantern::CCObjectHold holdSelf(this);
    for (size_t i = 0; i < requests.size(); ++i)
    {
        AsyncStruct* request = requests[i];
        // Checked before each request, as the previous callback may have ended the manager. If the
        // first of three does so, i is 1 here and the last two are cancelled without completing.
        if (_detached)
        {
            std::vector<AsyncStruct*> rest(requests.begin() + static_cast<std::ptrdiff_t>(i), requests.end());
            cancel(rest);
            break;
        }
        if (loaded)
        {
            CCDBTextureAtlas* atlas = new CCDBTextureAtlas(request->textureAtlasData);
            // The atlas owns the data now; left set, complete would delete it a second time.
            request->textureAtlasData = nullptr;
            if (atlas->getTextureAtlas())
            {
                factory.addTextureAtlas(atlas, "");
            }
            else
            {
                lantern::CCLog("BoneKit: atlas %s not loaded: no image %s", atlas->getName().c_str(),
                               atlas->getImagePath().c_str());
                delete atlas;
            }
        }
        complete(request);
    }
}

// Ends one request: selector, then script handler, then its memory. The request must be off the
// map by now, or never have been on it, because either callback may end the manager, whose cancel
// frees what the map still lists. Being static, this touches no manager member after the
// callbacks.
void CCDBManager::complete(AsyncStruct* request)
{
    if (request->target && request->selector)
    {
        (request->target->*(request->selector))(request->target);
    }
    // Held until the selector has returned, so the target outlives its own callback.
    if (request->retainedTarget)
    {
        request->target->release();
    }
    if (request->scriptHandler != 0)
    {
        if (lantern::CCScriptEngineProtocol* engine = lantern::ccScriptEngine())
        {
            engine->executeEvent(request->scriptHandler, "loadDataFilesAsync", nullptr);
        }
        releaseHandler(request->scriptHandler);
    }
    delete request->textureAtlasData;
    delete request;
}

void CCDBManager::cancel(std::vector<AsyncStruct*>& requests)
{
    for (AsyncStruct* request : requests)
    {
        if (request->retainedTarget)
        {
            request->target->release();
        }
        releaseHandler(request->scriptHandler);
        delete request->textureAtlasData;
        delete request;
    }
    // Leaves no freed pointers behind, so a second pass over the same list does nothing.
    requests.clear();
}

size_t CCDBManager::pendingRequestCount() const
{
    size_t count = 0;
    for (const auto& entry : asyncRequestMap)
    {
        count += entry.second.size();
    }
    return count;
}

void CCDBManager::unloadData(const std::string& skeletonName, const std::string& textureAtlasName)
{
    factory.removeSkeletonData(skeletonName);
    // An empty atlas name falls back to the skeleton's: "hero" with an empty second name unloads
    // both the skeleton and the atlas "hero".
    const std::string atlasKey = textureAtlasName.empty() ? skeletonName : textureAtlasName;
    if (CCDBTextureAtlas* atlas = dynamic_cast<CCDBTextureAtlas*>(factory.getTextureAtlas(atlasKey)))
    {
        // Done while the atlas is still registered, since the image path comes from its data.
        lantern::CCTextureCache::sharedTextureCache()->removeTextureForKey(atlas->getImagePath().c_str());
    }
    factory.removeTextureAtlas(atlasKey);
}

Armature* CCDBManager::createArmatureByFiles(const std::string& skeletonFile, const std::string& textureAtlasFile,
                                             const std::string& armatureName, const std::string& animationName,
                                             const std::string& skeletonName, const std::string& textureAtlasName,
                                             const std::string& skinName)
{
    // loadData reports no result, so the build is tried even after a failed load; with empty paths
    // it uses what is registered already.
    loadData(skeletonFile, textureAtlasFile, skeletonName, textureAtlasName);
    return factory.buildArmature(armatureName, animationName, skeletonName, textureAtlasName, skinName);
}

Armature* CCDBManager::createArmatureByDir(const std::string& path, const std::string& armatureName,
                                           const std::string& animationName, const std::string& skeletonName,
                                           const std::string& textureAtlasName, const std::string& skinName)
{
    std::string skeletonFile;
    std::string textureAtlasFile;
    parseXMLByDir(path, skeletonFile, textureAtlasFile);
    return createArmatureByFiles(skeletonFile, textureAtlasFile, armatureName, animationName, skeletonName,
                                 textureAtlasName, skinName);
}

}  // namespace boneKit
