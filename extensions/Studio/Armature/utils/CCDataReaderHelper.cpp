/*
 * Loads armature files, either at once on the calling thread or through one loading thread, and
 * registers the decoded records with CCArmatureDataManager. An asynchronous load goes from
 * addDataFromFileAsync into the request queue, is read and decoded by loadingThread, and comes
 * back through the result queue to addDataAsyncCallBack, which registers it and reports progress.
 * The queues have their own locks; the counters and the list of known files have none and belong
 * to the main thread. To stop, the thread is joined before the results are thrown away. The steps
 * that decoders share, such as ordering a track's frames, are here too.
 */
#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Armature/utils/CCDataReaderHelper+Decoding.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "support/OwnedThread.h"
#include "support/ShutdownRegistry.h"

NS_CC_EXT_BEGIN

using namespace dataReader;

namespace {

// ---------------------------------------------------------------------------------------------
// The loading thread and its queues, made once.

struct Loader
{
    std::mutex requestMutex;             // the request queue, the quit flags and the hook
    std::condition_variable sleep;       // wakes the loading thread
    std::mutex resultMutex;              // the finished queue
    std::mutex fileMutex;                // file reads against the main thread's sheet loads
    // Raw owning pointers. A request moves from here into the asyncStruct of its result, and is
    // deleted by addDataAsyncCallBack or dropRequest.
    std::deque<_AsyncStruct*> requests;
    std::deque<_DataInfo*> results;
    OwnedThread thread;
    // The running thread's quit flag, set by the stop under the request lock. Each thread reads
    // its own, so one let go at the end never takes a request of the thread started after it.
    std::shared_ptr<bool> quit;
    std::function<void(const std::string&)> hook;
    // Files still pending and files asked for in the current batch. Both are used on the main
    // thread without a lock, and the total returns to zero when nothing is pending.
    uint64_t asyncRefCount = 0;
    uint64_t asyncRefTotalCount = 0;
    CCDataReaderHelper* scheduled = nullptr;  // back-pointer: cleared by the helper's destructor
};

Loader& loader()
{
    // Never deleted, so a loading thread left running after a failed join still finds valid locks
    // and queues, even while the process exits.
    static Loader* l = new Loader();
    return *l;
}

std::string basePathOf(const std::string& path)
{
    // Keeps the final slash so that a file name can be appended directly: "a/b/c.xml" gives
    // "a/b/". A path without a slash gives an empty base.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string extensionOf(const std::string& path)
{
    // Cuts at the last dot and keeps it: "hero.v2.json" gives ".json".
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

// Reader kind of a path: 0 XML, 1 JSON, 2 binary, -1 none.
int configTypeOf(const std::string& path)
{
    // The comparison is case-sensitive. For -1, addDataFromFile decodes nothing, while
    // addDataFromFileAsync falls back to kind 0.
    const std::string ext = extensionOf(path);
    if (ext == ".xml")
        return 0;
    if (ext == ".json" || ext == ".ExportJson")
        return 1;
    if (ext == ".csb")
        return 2;
    return -1;
}

// A file that cannot be read comes back as an empty string. Binary content survives because the
// string is given its size explicitly and may hold zero bytes.
std::string readWhole(const std::string& fullPath, int configType)
{
    unsigned long size = 0;
    unsigned char* bytes =
        CCFileUtils::sharedFileUtils()->getFileData(fullPath.c_str(), configType == 2 ? "rb" : "r", &size);
    std::string content;
    if (bytes != nullptr)
        content.assign(reinterpret_cast<const char*>(bytes), size);
    delete[] bytes;
    return content;
}

void decodeContent(const std::string& content, int configType, _DataInfo* dataInfo)
{
    switch (configType)
    {
    case 0: CCDataReaderHelper::addDataFromCache(content.c_str(), dataInfo); break;
    case 1: CCDataReaderHelper::addDataFromJsonCache(content.c_str(), dataInfo); break;
    // The binary reader gets the length, since zero bytes may occur inside its data; the text
    // readers rely on the terminating zero.
    case 2: CCDataReaderHelper::addDataFromBinaryCache(content.data(), content.size(), dataInfo); break;
    default: break;
    }
}

// Handles one request at a time until its quit flag is set. It works on the request and a new
// _DataInfo alone and leaves registering to the main thread.
void loadingThread(std::shared_ptr<bool> quit)
{
    Loader& l = loader();
    for (;;)
    {
        _AsyncStruct* request = nullptr;
        std::function<void(const std::string&)> hook;
        {
            std::unique_lock<std::mutex> lock(l.requestMutex);
            // The condition is checked before sleeping and after each wake-up, so a notification
            // sent early or a spurious wake-up does no harm.
            l.sleep.wait(lock, [&] { return !l.requests.empty() || *quit; });
            // Checked before the queue, so a stop takes precedence over waiting requests.
            if (*quit)
                break;
            request = l.requests.front();
            l.requests.pop_front();
            // Copied under the lock but called outside it, so a slow hook does not block new
            // requests and a hook may itself call setFileReadHook.
            hook = l.hook;
        }
        if (hook)
            hook(request->fullPath);
        {
            // Held for the read alone; decoding runs unlocked, so the main thread's sheet loads
            // wait no longer than one read.
            std::lock_guard<std::mutex> lock(l.fileMutex);
            request->fileContent = readWhole(request->fullPath, request->configType);
        }
        _DataInfo* dataInfo = new _DataInfo();
        // Must be set before decoding: pendingArmature, autoLoadsSheets and basePathFor take it as
        // the sign of an asynchronous load.
        dataInfo->asyncStruct = request;
        dataInfo->filename = request->filename;
        dataInfo->baseFilePath = request->baseFilePath;
        decodeContent(request->fileContent, request->configType, dataInfo);
        // Once the result is in the queue it belongs to the main thread, so nothing here may touch
        // it or its request afterwards.
        std::lock_guard<std::mutex> lock(l.resultMutex);
        l.results.push_back(dataInfo);
    }
}

// A request or result that will not be delivered: its target goes without a callback, and its
// file may be asked for again.
void dropRequest(_AsyncStruct* request)
{
    // Balances the retain made in addDataFromFileAsync.
    CC_SAFE_RELEASE(request->target);
    CCDataReaderHelper::removeConfigFile(request->filename.c_str());
    delete request;
}

// Ends the loading thread after the file it reads: the requests not yet read leave under the
// lock and are dropped.
/** False when the thread did not end within the shutdown limit (it is left running). */
bool joinLoadingThread()
{
    Loader& l = loader();
    std::deque<_AsyncStruct*> dropped;
    {
        std::lock_guard<std::mutex> lock(l.requestMutex);
        // Taken out under the lock but dropped outside it, because releasing a target may run its
        // destructor, which must not happen while requestMutex is held.
        dropped.swap(l.requests);
        if (l.quit)
            *l.quit = true;
        l.sleep.notify_all();
    }
    for (_AsyncStruct* request : dropped)
    {
        dropRequest(request);
        // Only requests that were never read are subtracted; finished results stay counted, as
        // they still wait in the result queue.
        if (l.asyncRefCount > 0)
            --l.asyncRefCount;
    }
    // A thread cannot join itself, hence the id check. With no thread to join the function returns
    // true.
    if (l.thread.joinable() && l.thread.get_id() != std::this_thread::get_id()
        && !l.thread.joinWithin(ShutdownRegistry::kWorkerLimit))
        return false;
    return true;
}

// Records of one load, decoded but not registered: one reference each.
template <typename T>
void releaseAll(std::vector<std::pair<std::string, T*>>& records)
{
    for (auto& r : records)
        r.second->release();
    // Emptying the list makes a second call harmless: registerDecoded releases the records first
    // and the _DataInfo destructor runs this again.
    records.clear();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared decoding steps.

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

CCFrameData* frameAt(CCMovementBoneData* bone, unsigned int i)
{
    return static_cast<CCFrameData*>(bone->frameList.objectAtIndex(i));
}

// Moves each frame's skew by 2 pi towards its successor when the step exceeds pi, from the
// last frame down, so runs of wrapped rotations become continuous.
void unwrapRotations(CCMovementBoneData* bone)
{
    // For skews 2.97 and -2.97 the step is -5.94, so the earlier one becomes about -3.31 and the
    // step shrinks to 0.34. Going downwards, a shifted frame is the successor in the next
    // comparison, so the shift carries on to earlier frames. An empty list starts at -1 and skips
    // the loop.
    for (int k = static_cast<int>(bone->frameList.count()) - 1; k > 0; --k)
    {
        CCFrameData* to = frameAt(bone, k);
        CCFrameData* from = frameAt(bone, k - 1);
        const double dx = static_cast<double>(to->skewX) - from->skewX;
        const double dy = static_cast<double>(to->skewY) - from->skewY;
        if (dx < -kPi || dx > kPi)
            from->skewX = static_cast<float>(dx < 0 ? from->skewX - kTwoPi : from->skewX + kTwoPi);
        if (dy < -kPi || dy > kPi)
            from->skewY = static_cast<float>(dy < 0 ? from->skewY - kTwoPi : from->skewY + kTwoPi);
    }
}

}  // namespace

namespace dataReader {

// Converting NaN or an out-of-range double to int is undefined, so these cases are settled first:
// NaN gives 0 and the rest the nearest limit. Other values are cut towards zero, so 137.5 gives
// 137.
int clampToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// Frame starts, rotation unwrap and closing frame by data version, then a stable sort by
// start so that tracks out of order still play forward.
void arrangeFrames(CCMovementBoneData* bone, float dataVersion)
{
    const unsigned int count = bone->frameList.count();
    // Starts are the running sum of the durations: lengths 3 and 4 give starts 0 and 3 and a track
    // duration of 7. From version 0.3 on, the starts set by the decoder are kept.
    if (dataVersion < 0.3f)
    {
        bone->duration = 0;
        for (unsigned int i = 0; i < count; ++i)
        {
            CCFrameData* frame = frameAt(bone, i);
            frame->frameIndex = clampToInt(bone->duration);
            bone->duration += frame->duration;
        }
    }
    if (dataVersion < 1.0f)
        unwrapRotations(bone);
    // Repeats the last frame at the track's end, start 7 in the example above, so that the last
    // frame's span has an end point. An empty track has nothing to repeat.
    if (dataVersion < 0.3f && count > 0)
    {
        CCFrameData* closing = new CCFrameData();
        closing->copy(frameAt(bone, count - 1));
        closing->frameIndex = clampToInt(bone->duration);
        bone->addFrameData(closing);
        closing->release();
    }
    // Sorts the pointers inside the array's own storage, so no reference count changes.
    CCObject** frames = bone->frameList.data->arr;
    std::stable_sort(frames, frames + bone->frameList.count(), [](CCObject* a, CCObject* b) {
        return static_cast<CCFrameData*>(a)->frameIndex < static_cast<CCFrameData*>(b)->frameIndex;
    });
}

// Stores the path without its extension, "hero.png" as "hero"; registerDecoded appends .plist and
// .png. The sheet is queued, not loaded, because decoding may run on the loading thread.
void queueSheet(_DataInfo* dataInfo, const char* path)
{
    std::string stem = path;
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    dataInfo->configFileQueue.push(stem);
}

// An asynchronous load uses the setting captured when it was requested, so the loading thread does
// not touch the manager. Without a manager the answer is false.
bool autoLoadsSheets(_DataInfo* dataInfo)
{
    if (dataInfo->asyncStruct != nullptr)
        return dataInfo->asyncStruct->autoLoadSpriteFile;
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    return manager != nullptr && manager->isAutoLoadSpriteFile();
}

// Returns a reference into the request or the dataInfo, so it must not be used after either is
// deleted.
const std::string& basePathFor(_DataInfo* dataInfo)
{
    return dataInfo->asyncStruct != nullptr ? dataInfo->asyncStruct->baseFilePath : dataInfo->baseFilePath;
}

}  // namespace dataReader

// ---------------------------------------------------------------------------------------------
// Load records

_DataInfo::~_DataInfo()
{
    // Frees records that were never registered, as after a stop. The request in asyncStruct is not
    // deleted here; whoever deletes the _DataInfo has to deal with it.
    releaseAll(armatures);
    releaseAll(animations);
    releaseAll(textures);
}

// ---------------------------------------------------------------------------------------------
// Helper and loading

CCDataReaderHelper* CCDataReaderHelper::s_DataReaderHelper = nullptr;
// Paths already asked for, entered before their load begins, so that a repeated call does not load
// a file twice, even while it is still pending.
std::vector<std::string> CCDataReaderHelper::s_arrConfigFileList;
float CCDataReaderHelper::s_PositionReadScale = 1.0f;

CCDataReaderHelper::CCDataReaderHelper()
{
}

CCDataReaderHelper::~CCDataReaderHelper()
{
    // Without this, stopLoader could later unschedule a helper that no longer exists.
    if (loader().scheduled == this)
        loader().scheduled = nullptr;
    joinLoadingThread();
}

CCDataReaderHelper* CCDataReaderHelper::sharedDataReaderHelper()
{
    if (s_DataReaderHelper == nullptr)
        s_DataReaderHelper = new CCDataReaderHelper();
    return s_DataReaderHelper;
}

void CCDataReaderHelper::purge()
{
    // Forgets all paths, so each file can be loaded again. The next call to sharedDataReaderHelper
    // makes a new helper.
    s_arrConfigFileList.clear();
    CC_SAFE_RELEASE_NULL(s_DataReaderHelper);
}

// Joins the thread, throws away finished but undelivered results, resets the progress counters and
// unschedules the callback. The join comes first so that no result is added after the queue has
// been emptied.
void CCDataReaderHelper::stopLoader()
{
    Loader& l = loader();
    if (!joinLoadingThread())
        return;  // the loader still reads the queues: they stay
    std::deque<_DataInfo*> undelivered;
    {
        std::lock_guard<std::mutex> lock(l.resultMutex);
        undelivered.swap(l.results);
    }
    for (_DataInfo* info : undelivered)
    {
        // The request is reached through info, so it has to go before info is deleted.
        if (info->asyncStruct != nullptr)
            dropRequest(info->asyncStruct);
        delete info;
    }
    l.asyncRefCount = 0;
    l.asyncRefTotalCount = 0;
    if (CCDataReaderHelper* scheduled = l.scheduled)
    {
        // Cleared before unscheduling, so a destructor run by that call finds no back-pointer
        // left.
        l.scheduled = nullptr;
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CCDataReaderHelper::addDataAsyncCallBack), scheduled);
    }
}

void CCDataReaderHelper::setFileReadHook(std::function<void(const std::string&)> hook)
{
    Loader& l = loader();
    std::lock_guard<std::mutex> lock(l.requestMutex);
    // Takes effect with the next request the thread picks up, since it copies the hook under this
    // same lock.
    l.hook = std::move(hook);
}

// Reads, decodes and registers before it returns. The path as given, not the resolved one, is the
// key in the file list and the name under which the data is registered.
void CCDataReaderHelper::addDataFromFile(const char* filePath)
{
    if (filePath == nullptr)
        return;
    const std::string path = filePath;
    if (std::find(s_arrConfigFileList.begin(), s_arrConfigFileList.end(), path) != s_arrConfigFileList.end())
        return;
    s_arrConfigFileList.push_back(path);

    const int configType = configTypeOf(path);
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);
    const std::string content = readWhole(fullPath, configType);
    _DataInfo dataInfo;
    dataInfo.filename = path;
    dataInfo.baseFilePath = basePathOf(path);
    decodeContent(content, configType, &dataInfo);
    registerDecoded(&dataInfo);
}

void CCDataReaderHelper::addDataFromFileAsync(const char* imagePath, const char* plistPath, const char* filePath,
                                              CCObject* target, SEL_SCHEDULE selector)
{
    if (filePath == nullptr)
        return;
    Loader& l = loader();
    const std::string path = filePath;
    if (std::find(s_arrConfigFileList.begin(), s_arrConfigFileList.end(), path) != s_arrConfigFileList.end())
    {
        if (target != nullptr && selector != nullptr)
        {
            // The file is already known, so the target is called before this method returns. With
            // 4 files asked for and 1 pending it gets 0.75; with no batch running it gets 1, which
            // also avoids dividing by zero.
            const float progress = (l.asyncRefTotalCount == 0 && l.asyncRefCount == 0)
                                       ? 1.0f
                                       : static_cast<float>(l.asyncRefTotalCount - l.asyncRefCount)
                                             / static_cast<float>(l.asyncRefTotalCount);
            (target->*selector)(progress);
        }
        return;
    }
    s_arrConfigFileList.push_back(path);

    if (!l.thread.joinable() || l.thread.ended())
    {
        // Each thread gets a new flag, because the one of a stopped thread stays true and would
        // end the new thread at once.
        std::shared_ptr<bool> quit = std::make_shared<bool>(false);
        {
            std::lock_guard<std::mutex> lock(l.requestMutex);
            l.quit = quit;
        }
        l.thread = OwnedThread("armature file loader", [quit] { loadingThread(quit); });
        ShutdownRegistry::join(ShutdownRegistry::kWorkers, "armature file loader", &CCDataReaderHelper::stopLoader);
    }
    // Scheduled once per batch, by its first file, with interval 0 so that it runs every frame; it
    // unschedules itself when nothing is pending.
    if (l.asyncRefCount == 0)
    {
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(CCDataReaderHelper::addDataAsyncCallBack), this, 0, false);
        l.scheduled = this;
    }
    ++l.asyncRefCount;
    ++l.asyncRefTotalCount;
    // Keeps the target alive until its callback has run or dropRequest lets it go.
    if (target != nullptr)
        target->retain();

    _AsyncStruct* request = new _AsyncStruct();
    request->filename = path;
    request->baseFilePath = basePathOf(path);
    request->target = target;
    request->selector = selector;
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    request->autoLoadSpriteFile = manager != nullptr && manager->isAutoLoadSpriteFile();
    request->imagePath = imagePath != nullptr ? imagePath : "";
    request->plistPath = plistPath != nullptr ? plistPath : "";
    const int configType = configTypeOf(path);
    // A path with an unknown extension is read as XML here.
    request->configType = configType < 0 ? 0 : configType;
    request->fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);

    // The request must be complete by now, as the loading thread may take it as soon as the lock
    // is released.
    std::lock_guard<std::mutex> lock(l.requestMutex);
    l.requests.push_back(request);
    l.sleep.notify_one();
}

// Delivers at most one finished file per call, which spreads the work of registering over several
// frames.
void CCDataReaderHelper::addDataAsyncCallBack(float dt)
{
    CC_UNUSED_PARAM(dt);
    Loader& l = loader();
    _DataInfo* dataInfo = nullptr;
    {
        std::lock_guard<std::mutex> lock(l.resultMutex);
        if (l.results.empty())
            return;
        dataInfo = l.results.front();
        l.results.pop_front();
    }
    _AsyncStruct* request = dataInfo->asyncStruct;
    if (!request->imagePath.empty() && !request->plistPath.empty())
    {
        // The lock ends with this block and must not last into registerDecoded, which locks the
        // same non-recursive mutex for its own sheets.
        std::lock_guard<std::mutex> lock(l.fileMutex);
        if (CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager())
            manager->addSpriteFrameFromFile(request->plistPath.c_str(), request->imagePath.c_str(),
                                            request->filename.c_str());
    }
    registerDecoded(dataInfo);

    // Lowered before the progress is worked out, so three files report 1/3, 2/3 and 1.
    if (l.asyncRefCount > 0)
        --l.asyncRefCount;
    if (request->target != nullptr && request->selector != nullptr)
        (request->target->*request->selector)(static_cast<float>(l.asyncRefTotalCount - l.asyncRefCount)
                                               / static_cast<float>(l.asyncRefTotalCount));
    CC_SAFE_RELEASE(request->target);
    delete request;
    delete dataInfo;

    // Checked after the callback, which may have asked for further files; the batch and its total
    // then carry on.
    if (l.asyncRefCount == 0)
    {
        l.asyncRefTotalCount = 0;
        l.scheduled = nullptr;
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CCDataReaderHelper::addDataAsyncCallBack), this);
    }
}

void CCDataReaderHelper::removeConfigFile(const char* configFile)
{
    if (configFile == nullptr)
        return;
    // Matches the path exactly as it was passed for loading. Only the entry goes, so the file can
    // be loaded again; registered data is not touched here.
    auto it = std::find(s_arrConfigFileList.begin(), s_arrConfigFileList.end(), std::string(configFile));
    if (it != s_arrConfigFileList.end())
        s_arrConfigFileList.erase(it);
}

void CCDataReaderHelper::registerDecoded(_DataInfo* dataInfo)
{
    // A failure noted while decoding, perhaps on the loading thread, is reported here.
    if (!dataInfo->failure.empty())
        ccAssertFailed(dataInfo->failure.c_str());
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    // The records stay in dataInfo, whose destructor releases them.
    if (manager == nullptr)
        return;
    const char* file = dataInfo->filename.c_str();
    for (auto& r : dataInfo->armatures)
        manager->addArmatureData(r.first.c_str(), r.second, file);
    for (auto& r : dataInfo->animations)
        manager->addAnimationData(r.first.c_str(), r.second, file);
    for (auto& r : dataInfo->textures)
        manager->addTextureData(r.first.c_str(), r.second, file);
    // Gives back the decoder's references; the manager keeps what it was given.
    releaseAll(dataInfo->armatures);
    releaseAll(dataInfo->animations);
    releaseAll(dataInfo->textures);

    const std::string& base = basePathFor(dataInfo);
    while (!dataInfo->configFileQueue.empty())
    {
        const std::string& stem = dataInfo->configFileQueue.front();
        // Locked for each sheet separately, and only for asynchronous loads, so the loading thread
        // can read a file between two sheets.
        std::unique_lock<std::mutex> lock(loader().fileMutex, std::defer_lock);
        if (dataInfo->asyncStruct != nullptr)
            lock.lock();
        // Base "a/" and stem "hero" load "a/hero.plist" with "a/hero.png". stem refers into the
        // queue, so the pop has to come after this call.
        manager->addSpriteFrameFromFile((base + stem + ".plist").c_str(), (base + stem + ".png").c_str(), file);
        dataInfo->configFileQueue.pop();
    }
}

NS_CC_EXT_END
