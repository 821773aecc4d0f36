#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <rapidjson/error/en.h>
#include <tinyxml2.h>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Armature/utils/CCTransformHelp.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGL.h"

NS_CC_EXT_BEGIN

namespace {

// Keys of the three forms.
const char* const VERSION = "version";
const char* const ARMATURES = "armatures";
const char* const ARMATURE = "armature";
const char* const BONE = "b";
const char* const DISPLAY = "d";
const char* const ANIMATIONS = "animations";
const char* const ANIMATION = "animation";
const char* const MOVEMENT = "mov";
const char* const FRAME = "f";
const char* const TEXTURE_ATLAS = "TextureAtlas";
const char* const SUB_TEXTURE = "SubTexture";
const char* const CONTOUR = "con";
const char* const CONTOUR_VERTEX = "con_vt";
const char* const A_NAME = "name";
const char* const A_PARENT = "parent";
const char* const A_X = "x";
const char* const A_Y = "y";
const char* const A_Z = "z";
const char* const A_SCALE_X = "cX";
const char* const A_SCALE_Y = "cY";
const char* const A_SKEW_X = "kX";
const char* const A_SKEW_Y = "kY";
const char* const A_ALPHA = "a";
const char* const A_RED = "r";
const char* const A_GREEN = "g";
const char* const A_BLUE = "b";
const char* const A_DURATION = "dr";
const char* const A_DURATION_TO = "to";
const char* const A_DURATION_TWEEN = "drTW";
const char* const A_LOOP = "lp";
const char* const A_TWEEN_EASING = "twE";
const char* const A_MOVEMENT_SCALE = "sc";
const char* const A_MOVEMENT_DELAY = "dl";
const char* const A_DISPLAY_INDEX = "dI";
const char* const A_TWEEN_FRAME = "tweenFrame";
const char* const A_EVENT = "evt";
const char* const A_PIVOT_X = "pX";
const char* const A_PIVOT_Y = "pY";
const char* const A_WIDTH = "width";
const char* const A_HEIGHT = "height";
const char* const A_IS_ARMATURE = "isArmature";
const char* const A_MOVEMENT = "mov";
const char* const A_SOUND = "sd";
const char* const A_SOUND_EFFECT = "sdE";
const char* const A_TWEEN_ROTATION = "twR";
const char* const A_BLEND_TYPE = "bd";
const char* const FL_NAN = "NaN";
const char* const A_LANTERN_X = "lantern_x";
const char* const A_LANTERN_Y = "lantern_y";
const char* const A_LANTERN_PIVOT_X = "lantern_pX";
const char* const A_LANTERN_PIVOT_Y = "lantern_pY";
const char* const A_COLOR_TRANSFORM = "colorTransform";
const char* const A_ALPHA_OFFSET = "aM";
const char* const A_RED_OFFSET = "rM";
const char* const A_GREEN_OFFSET = "gM";
const char* const A_BLUE_OFFSET = "bM";
const char* const CONTENT_SCALE = "content_scale";
const char* const ARMATURE_DATA = "armature_data";
const char* const ANIMATION_DATA = "animation_data";
const char* const TEXTURE_DATA = "texture_data";
const char* const CONFIG_FILE_PATH = "config_file_path";
const char* const BONE_DATA = "bone_data";
const char* const DISPLAY_DATA = "display_data";
const char* const SKIN_DATA = "skin_data";
const char* const MOVEMENT_DATA = "mov_data";
const char* const MOVEMENT_BONE_DATA = "mov_bone_data";
const char* const FRAME_DATA = "frame_data";
const char* const CONTOUR_DATA = "contour_data";
const char* const VERTEX_POINT = "vertex";
const char* const COLOR_INFO = "color";
const char* const A_DISPLAY_TYPE = "displayType";
const char* const A_PLIST = "plist";
const char* const A_FRAME_INDEX = "fi";
const char* const A_EASING_PARAM = "twEP";
const char* const A_BLEND_SRC = "bd_src";
const char* const A_BLEND_DST = "bd_dst";

const float kDegToRad = 0.017453292f;
const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;

// ---------------------------------------------------------------------------------------------
// The loading thread and its queues, made once.

struct Loader
{
    std::mutex requestMutex;             // the request queue, the quit flag and the hook
    std::condition_variable sleep;       // wakes the loading thread
    std::mutex resultMutex;              // the finished queue
    std::mutex fileMutex;                // file reads against the main thread's sheet loads
    std::deque<_AsyncStruct*> requests;
    std::deque<_DataInfo*> results;
    std::thread thread;
    bool needQuit = false;
    std::function<void(const std::string&)> hook;
    uint64_t asyncRefCount = 0;
    uint64_t asyncRefTotalCount = 0;
    CCDataReaderHelper* scheduled = nullptr;  // the instance whose completion step runs
};

Loader& loader()
{
    static Loader* l = new Loader();
    return *l;
}

std::string basePathOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string extensionOf(const std::string& path)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot);
}

// Reader kind of a path: 0 XML, 1 JSON, 2 binary, -1 none.
int configTypeOf(const std::string& path)
{
    const std::string ext = extensionOf(path);
    if (ext == ".xml")
        return 0;
    if (ext == ".json" || ext == ".ExportJson")
        return 1;
    if (ext == ".csb")
        return 2;
    return -1;
}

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
    case 2: CCDataReaderHelper::addDataFromBinaryCache(content.data(), content.size(), dataInfo); break;
    default: break;
    }
}

void loadingThread()
{
    Loader& l = loader();
    for (;;)
    {
        _AsyncStruct* request = nullptr;
        std::function<void(const std::string&)> hook;
        {
            std::unique_lock<std::mutex> lock(l.requestMutex);
            l.sleep.wait(lock, [&] { return !l.requests.empty() || l.needQuit; });
            if (l.requests.empty())
                break;
            request = l.requests.front();
            l.requests.pop_front();
            hook = l.hook;
        }
        if (hook)
            hook(request->fullPath);
        {
            std::lock_guard<std::mutex> lock(l.fileMutex);
            request->fileContent = readWhole(request->fullPath, request->configType);
        }
        _DataInfo* dataInfo = new _DataInfo();
        dataInfo->asyncStruct = request;
        dataInfo->filename = request->filename;
        dataInfo->baseFilePath = request->baseFilePath;
        decodeContent(request->fileContent, request->configType, dataInfo);
        std::lock_guard<std::mutex> lock(l.resultMutex);
        l.results.push_back(dataInfo);
    }
}

// Ends the loading thread once the queued requests are decoded.
void joinLoadingThread()
{
    Loader& l = loader();
    {
        std::lock_guard<std::mutex> lock(l.requestMutex);
        l.needQuit = true;
        l.sleep.notify_one();
    }
    if (l.thread.joinable() && l.thread.get_id() != std::this_thread::get_id())
        l.thread.join();
    std::lock_guard<std::mutex> lock(l.requestMutex);
    l.needQuit = false;
}

// Records of one load, decoded but not registered: one reference each.
template <typename T>
void releaseAll(std::vector<std::pair<std::string, T*>>& records)
{
    for (auto& r : records)
        r.second->release();
    records.clear();
}

// ---------------------------------------------------------------------------------------------
// Shared decoding steps.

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

// Text to number as the binary form stores it: the longest numeric prefix, 0 without one.
float textToFloat(const char* text)
{
    return static_cast<float>(std::strtod(text, nullptr));
}

int textToInt(const char* text)
{
    const long v = std::strtol(text, nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

bool textToBool(const char* text)
{
    return std::strcmp(text, "1") == 0;
}

CCFrameData* frameAt(CCMovementBoneData* bone, unsigned int i)
{
    return static_cast<CCFrameData*>(bone->frameList.objectAtIndex(i));
}

// Moves each frame's skew by 2 pi towards its successor when the step exceeds pi, from the
// last frame down, so runs of wrapped rotations become continuous.
void unwrapRotations(CCMovementBoneData* bone)
{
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

// Frame starts, rotation unwrap and closing frame by data version, then a stable sort by
// start so that tracks out of order still play forward.
void arrangeFrames(CCMovementBoneData* bone, float dataVersion)
{
    const unsigned int count = bone->frameList.count();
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
    if (dataVersion < 0.3f && count > 0)
    {
        CCFrameData* closing = new CCFrameData();
        closing->copy(frameAt(bone, count - 1));
        closing->frameIndex = clampToInt(bone->duration);
        bone->addFrameData(closing);
        closing->release();
    }
    CCObject** frames = bone->frameList.data->arr;
    std::stable_sort(frames, frames + bone->frameList.count(), [](CCObject* a, CCObject* b) {
        return static_cast<CCFrameData*>(a)->frameIndex < static_cast<CCFrameData*>(b)->frameIndex;
    });
}

void queueSheet(_DataInfo* dataInfo, const char* path)
{
    std::string stem = path;
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos)
        stem.erase(dot);
    dataInfo->configFileQueue.push(stem);
}

bool autoLoadsSheets(_DataInfo* dataInfo)
{
    if (dataInfo->asyncStruct != nullptr)
        return dataInfo->asyncStruct->autoLoadSpriteFile;
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    return manager != nullptr && manager->isAutoLoadSpriteFile();
}

const std::string& basePathFor(_DataInfo* dataInfo)
{
    return dataInfo->asyncStruct != nullptr ? dataInfo->asyncStruct->baseFilePath : dataInfo->baseFilePath;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Load records

_DataInfo::~_DataInfo()
{
    releaseAll(armatures);
    releaseAll(animations);
    releaseAll(textures);
}

// ---------------------------------------------------------------------------------------------
// Helper and loading

CCDataReaderHelper* CCDataReaderHelper::s_DataReaderHelper = nullptr;
std::vector<std::string> CCDataReaderHelper::s_arrConfigFileList;
float CCDataReaderHelper::s_PositionReadScale = 1.0f;

CCDataReaderHelper::CCDataReaderHelper()
{
}

CCDataReaderHelper::~CCDataReaderHelper()
{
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
    s_arrConfigFileList.clear();
    CC_SAFE_RELEASE_NULL(s_DataReaderHelper);
}

void CCDataReaderHelper::stopLoader()
{
    Loader& l = loader();
    joinLoadingThread();
    std::deque<_DataInfo*> undelivered;
    {
        std::lock_guard<std::mutex> lock(l.resultMutex);
        undelivered.swap(l.results);
    }
    for (_DataInfo* info : undelivered)
    {
        if (info->asyncStruct != nullptr)
            CC_SAFE_RELEASE(info->asyncStruct->target);
        delete info->asyncStruct;
        delete info;
    }
    l.asyncRefCount = 0;
    l.asyncRefTotalCount = 0;
    if (CCDataReaderHelper* scheduled = l.scheduled)
    {
        l.scheduled = nullptr;
        CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
            schedule_selector(CCDataReaderHelper::addDataAsyncCallBack), scheduled);
    }
}

void CCDataReaderHelper::setFileReadHook(std::function<void(const std::string&)> hook)
{
    Loader& l = loader();
    std::lock_guard<std::mutex> lock(l.requestMutex);
    l.hook = std::move(hook);
}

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
            const float progress = (l.asyncRefTotalCount == 0 && l.asyncRefCount == 0)
                                       ? 1.0f
                                       : static_cast<float>(l.asyncRefTotalCount - l.asyncRefCount)
                                             / static_cast<float>(l.asyncRefTotalCount);
            (target->*selector)(progress);
        }
        return;
    }
    s_arrConfigFileList.push_back(path);

    if (!l.thread.joinable())
        l.thread = std::thread(loadingThread);
    if (l.asyncRefCount == 0)
    {
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(CCDataReaderHelper::addDataAsyncCallBack), this, 0, false);
        l.scheduled = this;
    }
    ++l.asyncRefCount;
    ++l.asyncRefTotalCount;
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
    request->configType = configType < 0 ? 0 : configType;
    request->fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);

    std::lock_guard<std::mutex> lock(l.requestMutex);
    l.requests.push_back(request);
    l.sleep.notify_one();
}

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
        std::lock_guard<std::mutex> lock(l.fileMutex);
        if (CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager())
            manager->addSpriteFrameFromFile(request->plistPath.c_str(), request->imagePath.c_str(),
                                            request->filename.c_str());
    }
    registerDecoded(dataInfo);

    if (l.asyncRefCount > 0)
        --l.asyncRefCount;
    if (request->target != nullptr && request->selector != nullptr)
        (request->target->*request->selector)(static_cast<float>(l.asyncRefTotalCount - l.asyncRefCount)
                                               / static_cast<float>(l.asyncRefTotalCount));
    CC_SAFE_RELEASE(request->target);
    delete request;
    delete dataInfo;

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
    auto it = std::find(s_arrConfigFileList.begin(), s_arrConfigFileList.end(), std::string(configFile));
    if (it != s_arrConfigFileList.end())
        s_arrConfigFileList.erase(it);
}

void CCDataReaderHelper::registerDecoded(_DataInfo* dataInfo)
{
    if (!dataInfo->failure.empty())
        ccAssertFailed(dataInfo->failure.c_str());
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    if (manager == nullptr)
        return;
    const char* file = dataInfo->filename.c_str();
    for (auto& r : dataInfo->armatures)
        manager->addArmatureData(r.first.c_str(), r.second, file);
    for (auto& r : dataInfo->animations)
        manager->addAnimationData(r.first.c_str(), r.second, file);
    for (auto& r : dataInfo->textures)
        manager->addTextureData(r.first.c_str(), r.second, file);
    releaseAll(dataInfo->armatures);
    releaseAll(dataInfo->animations);
    releaseAll(dataInfo->textures);

    const std::string& base = basePathFor(dataInfo);
    while (!dataInfo->configFileQueue.empty())
    {
        const std::string& stem = dataInfo->configFileQueue.front();
        std::unique_lock<std::mutex> lock(loader().fileMutex, std::defer_lock);
        if (dataInfo->asyncStruct != nullptr)
            lock.lock();
        manager->addSpriteFrameFromFile((base + stem + ".plist").c_str(), (base + stem + ".png").c_str(), file);
        dataInfo->configFileQueue.pop();
    }
}

// ---------------------------------------------------------------------------------------------
// XML form

namespace {

using tinyxml2::XMLElement;

// The children of that element name by their names, the first of each name.
std::unordered_map<std::string, XMLElement*> childrenByName(XMLElement* parent, const char* element)
{
    std::unordered_map<std::string, XMLElement*> byName;
    for (XMLElement* e = parent->FirstChildElement(element); e != nullptr; e = e->NextSiblingElement(element))
    {
        if (const char* n = e->Attribute(A_NAME))
            byName.emplace(n, e);
    }
    return byName;
}

XMLElement* childNamed(const std::unordered_map<std::string, XMLElement*>& byName, const char* name)
{
    auto found = byName.find(name);
    return found != byName.end() ? found->second : nullptr;
}

// "twE": "NaN" is linear, 2 is the sine in-out easing, other integers as they stand.
void readXmlEasing(XMLElement* e, CCTweenType& easing)
{
    const char* text = e->Attribute(A_TWEEN_EASING);
    if (text == nullptr)
        return;
    if (std::strcmp(text, FL_NAN) == 0)
    {
        easing = TWEEN_LINEAR;
        return;
    }
    int value = 0;
    if (e->QueryIntAttribute(A_TWEEN_EASING, &value) == tinyxml2::XML_SUCCESS)
        easing = static_cast<CCTweenType>(value == 2 ? 3 : value);
}

const char* xmlX(_DataInfo* d) { return d->toolVersion >= 2.0f ? A_LANTERN_X : A_X; }
const char* xmlY(_DataInfo* d) { return d->toolVersion >= 2.0f ? A_LANTERN_Y : A_Y; }

// The armature an animation animates: one of its own file first; on the main thread also one
// registered earlier. The loading thread keeps to its own file, since the main thread may purge
// the manager meanwhile.
CCArmatureData* pendingArmature(_DataInfo* dataInfo, const char* name)
{
    for (auto it = dataInfo->armatures.rbegin(); it != dataInfo->armatures.rend(); ++it)
    {
        if (it->first == name)
            return it->second;
    }
    if (dataInfo->asyncStruct != nullptr)
        return nullptr;
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    return manager != nullptr ? manager->getArmatureData(name) : nullptr;
}

}  // namespace

void CCDataReaderHelper::addDataFromCache(const char* pFileContent, _DataInfo* dataInfo)
{
    tinyxml2::XMLDocument document;
    if (pFileContent == nullptr || document.Parse(pFileContent) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr)
    {
        dataInfo->failure = "XML error  or  XML is empty.";
        return;
    }
    XMLElement* root = document.RootElement();
    root->QueryFloatAttribute(VERSION, &dataInfo->toolVersion);

    if (XMLElement* armatures = root->FirstChildElement(ARMATURES))
    {
        for (XMLElement* e = armatures->FirstChildElement(ARMATURE); e; e = e->NextSiblingElement(ARMATURE))
        {
            if (CCArmatureData* data = decodeArmature(e, dataInfo))
                dataInfo->armatures.push_back({data->name, data});
        }
    }
    if (XMLElement* animations = root->FirstChildElement(ANIMATIONS))
    {
        for (XMLElement* e = animations->FirstChildElement(ANIMATION); e; e = e->NextSiblingElement(ANIMATION))
        {
            if (CCAnimationData* data = decodeAnimation(e, dataInfo))
                dataInfo->animations.push_back({data->name, data});
        }
    }
    if (XMLElement* atlas = root->FirstChildElement(TEXTURE_ATLAS))
    {
        for (XMLElement* e = atlas->FirstChildElement(SUB_TEXTURE); e; e = e->NextSiblingElement(SUB_TEXTURE))
        {
            CCTextureData* data = decodeTexture(e, dataInfo);
            dataInfo->textures.push_back({data->name, data});
        }
    }
}

CCArmatureData* CCDataReaderHelper::decodeArmature(XMLElement* armatureXML, _DataInfo* dataInfo)
{
    const char* name = armatureXML->Attribute(A_NAME);
    if (name == nullptr)
    {
        CCLog("Armature file %s: an armature without a name is skipped", dataInfo->filename.c_str());
        return nullptr;
    }
    CCArmatureData* armatureData = new CCArmatureData();
    armatureData->init();
    armatureData->name = name;
    const std::unordered_map<std::string, XMLElement*> bones = childrenByName(armatureXML, BONE);
    for (XMLElement* b = armatureXML->FirstChildElement(BONE); b; b = b->NextSiblingElement(BONE))
    {
        const char* parentName = b->Attribute(A_PARENT);
        XMLElement* parentXML = parentName != nullptr ? childNamed(bones, parentName) : nullptr;
        if (CCBoneData* boneData = decodeBone(b, parentXML, dataInfo))
        {
            armatureData->addBoneData(boneData);
            boneData->release();
        }
    }
    return armatureData;
}

CCBoneData* CCDataReaderHelper::decodeBone(XMLElement* boneXML, XMLElement* parentXML, _DataInfo* dataInfo)
{
    CC_UNUSED_PARAM(parentXML);
    const char* name = boneXML->Attribute(A_NAME);
    if (name == nullptr)
    {
        CCLog("Armature file %s: a bone without a name is skipped", dataInfo->filename.c_str());
        return nullptr;
    }
    CCBoneData* boneData = new CCBoneData();
    boneData->init();
    boneData->name = name;
    if (const char* parent = boneXML->Attribute(A_PARENT))
        boneData->parentName = parent;
    boneXML->QueryIntAttribute(A_Z, &boneData->zOrder);
    for (XMLElement* d = boneXML->FirstChildElement(DISPLAY); d; d = d->NextSiblingElement(DISPLAY))
    {
        CCDisplayData* displayData = decodeBoneDisplay(d, dataInfo);
        boneData->addDisplayData(displayData);
        displayData->release();
    }
    return boneData;
}

CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(XMLElement* displayXML, _DataInfo* dataInfo)
{
    CC_UNUSED_PARAM(dataInfo);
    int isArmature = 0;
    displayXML->QueryIntAttribute(A_IS_ARMATURE, &isArmature);
    CCDisplayData* displayData = isArmature != 0 ? static_cast<CCDisplayData*>(new CCArmatureDisplayData())
                                                 : static_cast<CCDisplayData*>(new CCSpriteDisplayData());
    if (const char* name = displayXML->Attribute(A_NAME))
        displayData->displayName = name;
    return displayData;
}

CCAnimationData* CCDataReaderHelper::decodeAnimation(XMLElement* animationXML, _DataInfo* dataInfo)
{
    const char* name = animationXML->Attribute(A_NAME);
    CCArmatureData* armatureData = name != nullptr ? pendingArmature(dataInfo, name) : nullptr;
    if (armatureData == nullptr)
    {
        CCLog("Armature file %s: animation %s has no armature and is skipped", dataInfo->filename.c_str(),
              name != nullptr ? name : "");
        return nullptr;
    }
    CCAnimationData* aniData = new CCAnimationData();
    aniData->name = name;
    for (XMLElement* m = animationXML->FirstChildElement(MOVEMENT); m; m = m->NextSiblingElement(MOVEMENT))
    {
        if (CCMovementData* movementData = decodeMovement(m, armatureData, dataInfo))
        {
            aniData->addMovement(movementData);
            movementData->release();
        }
    }
    return aniData;
}

CCMovementData* CCDataReaderHelper::decodeMovement(XMLElement* movementXML, CCArmatureData* armatureData,
                                                   _DataInfo* dataInfo)
{
    const char* name = movementXML->Attribute(A_NAME);
    if (name == nullptr)
    {
        CCLog("Armature file %s: a movement without a name is skipped", dataInfo->filename.c_str());
        return nullptr;
    }
    CCMovementData* movementData = new CCMovementData();
    movementData->name = name;
    movementXML->QueryIntAttribute(A_DURATION, &movementData->duration);
    movementXML->QueryIntAttribute(A_DURATION_TO, &movementData->durationTo);
    movementXML->QueryIntAttribute(A_DURATION_TWEEN, &movementData->durationTween);
    int loop = 0;
    if (movementXML->QueryIntAttribute(A_LOOP, &loop) == tinyxml2::XML_SUCCESS)
        movementData->loop = loop != 0;
    readXmlEasing(movementXML, movementData->tweenEasing);

    const std::unordered_map<std::string, XMLElement*> bones = childrenByName(movementXML, BONE);
    for (XMLElement* b = movementXML->FirstChildElement(BONE); b; b = b->NextSiblingElement(BONE))
    {
        const char* boneName = b->Attribute(A_NAME);
        if (boneName == nullptr || movementData->getMovementBoneData(boneName) != nullptr)
            continue;
        CCBoneData* boneData = armatureData->getBoneData(boneName);
        if (boneData == nullptr)
        {
            CCLog("Armature file %s: movement %s names no bone %s; skipped", dataInfo->filename.c_str(), name,
                  boneName);
            continue;
        }
        XMLElement* parentXml = boneData->parentName.empty()
                                    ? nullptr
                                    : childNamed(bones, boneData->parentName.c_str());
        CCMovementBoneData* movBoneData = decodeMovementBone(b, parentXml, boneData, dataInfo);
        movementData->addMovementBoneData(movBoneData);
        movBoneData->release();
    }
    return movementData;
}

CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(XMLElement* movBoneXml, XMLElement* parentXml,
                                                           CCBoneData* boneData, _DataInfo* dataInfo)
{
    CCMovementBoneData* movBoneData = new CCMovementBoneData();
    movBoneData->init();
    movBoneXml->QueryFloatAttribute(A_MOVEMENT_SCALE, &movBoneData->scale);
    if (movBoneXml->QueryFloatAttribute(A_MOVEMENT_DELAY, &movBoneData->delay) == tinyxml2::XML_SUCCESS
        && movBoneData->delay > 0)
        movBoneData->delay -= 1;
    movBoneData->name = movBoneXml->Attribute(A_NAME);

    std::vector<XMLElement*> parentFrames;
    if (parentXml != nullptr)
    {
        for (XMLElement* f = parentXml->FirstChildElement(FRAME); f; f = f->NextSiblingElement(FRAME))
            parentFrames.push_back(f);
    }
    size_t i = 0;
    XMLElement* parentFrame = nullptr;
    long long parentStart = 0;
    int parentLength = 0;
    long long t = 0;
    for (XMLElement* f = movBoneXml->FirstChildElement(FRAME); f; f = f->NextSiblingElement(FRAME))
    {
        while (i < parentFrames.size()
               && (parentFrame == nullptr || t < parentStart || t >= parentStart + parentLength))
        {
            parentFrame = parentFrames[i];
            parentStart += parentLength;
            parentFrames[i]->QueryIntAttribute(A_DURATION, &parentLength);
            ++i;
        }
        CCFrameData* frameData = decodeFrame(f, parentFrame, boneData, dataInfo);
        movBoneData->addFrameData(frameData);
        frameData->release();
        t += frameData->duration;
    }
    arrangeFrames(movBoneData, 0.1f);
    return movBoneData;
}

CCFrameData* CCDataReaderHelper::decodeFrame(XMLElement* frameXML, XMLElement* parentFrameXml, CCBoneData* boneData,
                                             _DataInfo* dataInfo)
{
    CC_UNUSED_PARAM(boneData);
    CCFrameData* frameData = new CCFrameData();
    if (const char* text = frameXML->Attribute(A_MOVEMENT))
        frameData->movementName = text;
    if (const char* text = frameXML->Attribute(A_EVENT))
        frameData->eventName = text;
    if (const char* text = frameXML->Attribute(A_SOUND))
        frameData->soundName = text;
    if (const char* text = frameXML->Attribute(A_SOUND_EFFECT))
        frameData->soundEffectName = text;
    frameXML->QueryBoolAttribute(A_TWEEN_FRAME, &frameData->isTween);

    float value = 0;
    if (frameXML->QueryFloatAttribute(xmlX(dataInfo), &value) == tinyxml2::XML_SUCCESS)
        frameData->x = value * s_PositionReadScale;
    if (frameXML->QueryFloatAttribute(xmlY(dataInfo), &value) == tinyxml2::XML_SUCCESS)
        frameData->y = -value * s_PositionReadScale;
    frameXML->QueryFloatAttribute(A_SCALE_X, &frameData->scaleX);
    frameXML->QueryFloatAttribute(A_SCALE_Y, &frameData->scaleY);
    if (frameXML->QueryFloatAttribute(A_SKEW_X, &value) == tinyxml2::XML_SUCCESS)
        frameData->skewX = value * kDegToRad;
    if (frameXML->QueryFloatAttribute(A_SKEW_Y, &value) == tinyxml2::XML_SUCCESS)
        frameData->skewY = -value * kDegToRad;
    frameXML->QueryIntAttribute(A_DURATION, &frameData->duration);
    frameXML->QueryIntAttribute(A_DISPLAY_INDEX, &frameData->displayIndex);
    frameXML->QueryIntAttribute(A_Z, &frameData->zOrder);
    frameXML->QueryFloatAttribute(A_TWEEN_ROTATION, &frameData->tweenRotate);
    int blendType = 0;
    if (frameXML->QueryIntAttribute(A_BLEND_TYPE, &blendType) == tinyxml2::XML_SUCCESS)
    {
        switch (blendType)
        {
        case 3: frameData->blendFunc = ccBlendFunc{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA}; break;
        case 5: frameData->blendFunc = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_COLOR}; break;
        case 8: frameData->blendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE}; break;
        default: frameData->blendFunc = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; break;
        }
    }
    readXmlEasing(frameXML, frameData->tweenEasing);

    if (XMLElement* color = frameXML->FirstChildElement(A_COLOR_TRANSFORM))
    {
        int alpha = 100, red = 100, green = 100, blue = 100;
        int alphaOffset = 0, redOffset = 0, greenOffset = 0, blueOffset = 0;
        color->QueryIntAttribute(A_ALPHA, &alpha);
        color->QueryIntAttribute(A_RED, &red);
        color->QueryIntAttribute(A_GREEN, &green);
        color->QueryIntAttribute(A_BLUE, &blue);
        color->QueryIntAttribute(A_ALPHA_OFFSET, &alphaOffset);
        color->QueryIntAttribute(A_RED_OFFSET, &redOffset);
        color->QueryIntAttribute(A_GREEN_OFFSET, &greenOffset);
        color->QueryIntAttribute(A_BLUE_OFFSET, &blueOffset);
        frameData->a = clampToInt(2.55 * alphaOffset + alpha);
        frameData->r = clampToInt(2.55 * redOffset + red);
        frameData->g = clampToInt(2.55 * greenOffset + green);
        frameData->b = clampToInt(2.55 * blueOffset + blue);
        frameData->hasColorInfo = true;
    }

    if (parentFrameXml != nullptr)
    {
        CCBaseData parent;
        if (parentFrameXml->QueryFloatAttribute(xmlX(dataInfo), &value) == tinyxml2::XML_SUCCESS)
            parent.x = value;
        if (parentFrameXml->QueryFloatAttribute(xmlY(dataInfo), &value) == tinyxml2::XML_SUCCESS)
            parent.y = -value;
        if (parentFrameXml->QueryFloatAttribute(A_SKEW_X, &value) == tinyxml2::XML_SUCCESS)
            parent.skewX = value * kDegToRad;
        if (parentFrameXml->QueryFloatAttribute(A_SKEW_Y, &value) == tinyxml2::XML_SUCCESS)
            parent.skewY = -value * kDegToRad;
        CCTransformHelp::transformFromParent(*frameData, parent);
    }
    return frameData;
}

CCTextureData* CCDataReaderHelper::decodeTexture(XMLElement* textureXML, _DataInfo* dataInfo)
{
    CCTextureData* textureData = new CCTextureData();
    textureData->init();
    if (const char* name = textureXML->Attribute(A_NAME))
        textureData->name = name;
    float px = 0, py = 0, width = 0, height = 0;
    const bool v2 = dataInfo->toolVersion >= 2.0f;
    textureXML->QueryFloatAttribute(v2 ? A_LANTERN_PIVOT_X : A_PIVOT_X, &px);
    textureXML->QueryFloatAttribute(v2 ? A_LANTERN_PIVOT_Y : A_PIVOT_Y, &py);
    textureXML->QueryFloatAttribute(A_WIDTH, &width);
    textureXML->QueryFloatAttribute(A_HEIGHT, &height);
    if (width > 0 && height > 0)
    {
        textureData->pivotX = px / width;
        textureData->pivotY = (height - py) / height;
    }
    for (XMLElement* c = textureXML->FirstChildElement(CONTOUR); c; c = c->NextSiblingElement(CONTOUR))
    {
        CCContourData* contourData = decodeContour(c, dataInfo);
        textureData->addContourData(contourData);
        contourData->release();
    }
    return textureData;
}

CCContourData* CCDataReaderHelper::decodeContour(XMLElement* contourXML, _DataInfo* dataInfo)
{
    CC_UNUSED_PARAM(dataInfo);
    CCContourData* contourData = new CCContourData();
    contourData->init();
    for (XMLElement* v = contourXML->FirstChildElement(CONTOUR_VERTEX); v; v = v->NextSiblingElement(CONTOUR_VERTEX))
    {
        CCPoint vertex;
        v->QueryFloatAttribute(A_X, &vertex.x);
        v->QueryFloatAttribute(A_Y, &vertex.y);
        vertex.y = -vertex.y;
        contourData->addVertex(&vertex);
    }
    return contourData;
}

// ---------------------------------------------------------------------------------------------
// JSON form

void CCDataReaderHelper::addDataFromJsonCache(const char* fileContent, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    rapidjson::Document json;
    if (!DictionaryHelper::parseJson(json, fileContent, fileContent != nullptr ? std::strlen(fileContent) : 0))
    {
        if (json.HasParseError())
            CCLog("GetParseError %s\n", rapidjson::GetParseError_En(json.GetParseError()));
        return;
    }
    dataInfo->contentScale = h->getFloatValue_json(json, CONTENT_SCALE, 1.0f);

    for (int i = 0; i < h->getArrayCount_json(json, ARMATURE_DATA, 0); ++i)
    {
        const rapidjson::Value& e = h->getSubDictionary_json(json, ARMATURE_DATA, i);
        if (e.IsObject())
        {
            CCArmatureData* data = decodeArmature(e, dataInfo);
            dataInfo->armatures.push_back({data->name, data});
        }
    }
    for (int i = 0; i < h->getArrayCount_json(json, ANIMATION_DATA, 0); ++i)
    {
        const rapidjson::Value& e = h->getSubDictionary_json(json, ANIMATION_DATA, i);
        if (e.IsObject())
        {
            CCAnimationData* data = decodeAnimation(e, dataInfo);
            dataInfo->animations.push_back({data->name, data});
        }
    }
    for (int i = 0; i < h->getArrayCount_json(json, TEXTURE_DATA, 0); ++i)
    {
        const rapidjson::Value& e = h->getSubDictionary_json(json, TEXTURE_DATA, i);
        if (e.IsObject())
        {
            CCTextureData* data = decodeTexture(e);
            dataInfo->textures.push_back({data->name, data});
        }
    }

    if (!autoLoadsSheets(dataInfo))
        return;
    for (int i = 0; i < h->getArrayCount_json(json, CONFIG_FILE_PATH, 0); ++i)
    {
        const char* path = h->getStringValueFromArray_json(json, CONFIG_FILE_PATH, i, nullptr);
        if (path == nullptr)
        {
            CCLog("load CONFIG_FILE_PATH error.");
            return;
        }
        queueSheet(dataInfo, path);
    }
}

CCArmatureData* CCDataReaderHelper::decodeArmature(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCArmatureData* armatureData = new CCArmatureData();
    armatureData->init();
    if (const char* name = h->getStringValue_json(json, A_NAME))
        armatureData->name = name;
    armatureData->dataVersion = dataInfo->dataVersion = h->getFloatValue_json(json, VERSION, 0.1f);
    for (int i = 0; i < h->getArrayCount_json(json, BONE_DATA, 0); ++i)
    {
        CCBoneData* boneData = decodeBone(h->getSubDictionary_json(json, BONE_DATA, i), dataInfo);
        armatureData->addBoneData(boneData);
        boneData->release();
    }
    return armatureData;
}

CCBoneData* CCDataReaderHelper::decodeBone(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCBoneData* boneData = new CCBoneData();
    boneData->init();
    decodeNode(boneData, json, dataInfo);
    if (const char* name = h->getStringValue_json(json, A_NAME))
        boneData->name = name;
    if (const char* parent = h->getStringValue_json(json, A_PARENT))
        boneData->parentName = parent;
    for (int i = 0; i < h->getArrayCount_json(json, DISPLAY_DATA, 0); ++i)
    {
        CCDisplayData* displayData = decodeBoneDisplay(h->getSubDictionary_json(json, DISPLAY_DATA, i), dataInfo);
        boneData->addDisplayData(displayData);
        displayData->release();
    }
    return boneData;
}

CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    const int displayType = h->getIntValue_json(json, A_DISPLAY_TYPE, DISPLAY_TYPE_SPRITE);
    CCDisplayData* displayData = nullptr;
    switch (displayType)
    {
    case DISPLAY_TYPE_SPRITE:
    {
        CCSpriteDisplayData* sprite = new CCSpriteDisplayData();
        if (const char* name = h->getStringValue_json(json, A_NAME))
            sprite->displayName = name;
        const rapidjson::Value& skin = h->getSubDictionary_json(json, SKIN_DATA, 0);
        if (skin.IsObject())
        {
            CCBaseData& s = sprite->skinData;
            s.x = h->getFloatValue_json(skin, A_X, 0) * s_PositionReadScale * dataInfo->contentScale;
            s.y = h->getFloatValue_json(skin, A_Y, 0) * s_PositionReadScale * dataInfo->contentScale;
            s.scaleX = h->getFloatValue_json(skin, A_SCALE_X, 1);
            s.scaleY = h->getFloatValue_json(skin, A_SCALE_Y, 1);
            s.skewX = h->getFloatValue_json(skin, A_SKEW_X, 0);
            s.skewY = h->getFloatValue_json(skin, A_SKEW_Y, 0);
        }
        displayData = sprite;
        break;
    }
    case DISPLAY_TYPE_ARMATURE:
        displayData = new CCArmatureDisplayData();
        if (const char* name = h->getStringValue_json(json, A_NAME))
            displayData->displayName = name;
        break;
    case DISPLAY_TYPE_PARTICLE:
        displayData = new CCParticleDisplayData();
        if (const char* plist = h->getStringValue_json(json, A_PLIST))
            displayData->displayName = basePathFor(dataInfo) + plist;
        break;
    default:
        displayData = new CCSpriteDisplayData();
        break;
    }
    displayData->displayType = static_cast<DisplayType>(displayType);
    return displayData;
}

CCAnimationData* CCDataReaderHelper::decodeAnimation(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCAnimationData* aniData = new CCAnimationData();
    if (const char* name = h->getStringValue_json(json, A_NAME))
        aniData->name = name;
    for (int i = 0; i < h->getArrayCount_json(json, MOVEMENT_DATA, 0); ++i)
    {
        CCMovementData* movementData = decodeMovement(h->getSubDictionary_json(json, MOVEMENT_DATA, i), dataInfo);
        aniData->addMovement(movementData);
        movementData->release();
    }
    return aniData;
}

CCMovementData* CCDataReaderHelper::decodeMovement(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCMovementData* movementData = new CCMovementData();
    if (const char* name = h->getStringValue_json(json, A_NAME))
        movementData->name = name;
    movementData->loop = h->getBooleanValue_json(json, A_LOOP, true);
    movementData->durationTween = h->getIntValue_json(json, A_DURATION_TWEEN, 0);
    movementData->durationTo = h->getIntValue_json(json, A_DURATION_TO, 0);
    movementData->duration = h->getIntValue_json(json, A_DURATION, 0);
    movementData->scale = h->getFloatValue_json(json, A_MOVEMENT_SCALE, 1.0f);
    movementData->tweenEasing = static_cast<CCTweenType>(h->getIntValue_json(json, A_TWEEN_EASING, TWEEN_LINEAR));
    for (int i = 0; i < h->getArrayCount_json(json, MOVEMENT_BONE_DATA, 0); ++i)
    {
        CCMovementBoneData* movBoneData =
            decodeMovementBone(h->getSubDictionary_json(json, MOVEMENT_BONE_DATA, i), dataInfo);
        movementData->addMovementBoneData(movBoneData);
        movBoneData->release();
    }
    return movementData;
}

CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCMovementBoneData* movBoneData = new CCMovementBoneData();
    movBoneData->init();
    movBoneData->delay = h->getFloatValue_json(json, A_MOVEMENT_DELAY, 0);
    if (const char* name = h->getStringValue_json(json, A_NAME))
        movBoneData->name = name;
    for (int i = 0; i < h->getArrayCount_json(json, FRAME_DATA, 0); ++i)
    {
        CCFrameData* frameData = decodeFrame(h->getSubDictionary_json(json, FRAME_DATA, i), dataInfo);
        movBoneData->addFrameData(frameData);
        frameData->release();
    }
    arrangeFrames(movBoneData, dataInfo->dataVersion);
    return movBoneData;
}

CCFrameData* CCDataReaderHelper::decodeFrame(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCFrameData* frameData = new CCFrameData();
    decodeNode(frameData, json, dataInfo);
    frameData->tweenEasing = static_cast<CCTweenType>(h->getIntValue_json(json, A_TWEEN_EASING, TWEEN_LINEAR));
    frameData->displayIndex = h->getIntValue_json(json, A_DISPLAY_INDEX, 0);
    frameData->blendFunc.src = static_cast<GLenum>(h->getIntValue_json(json, A_BLEND_SRC, GL_ONE));
    frameData->blendFunc.dst = static_cast<GLenum>(h->getIntValue_json(json, A_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA));
    frameData->isTween = h->getBooleanValue_json(json, A_TWEEN_FRAME, true);
    if (const char* event = h->getStringValue_json(json, A_EVENT))
        frameData->eventName = event;
    if (dataInfo->dataVersion < 0.3f)
        frameData->duration = h->getIntValue_json(json, A_DURATION, 1);
    else
        frameData->frameIndex = h->getIntValue_json(json, A_FRAME_INDEX, 0);
    const int count = h->getArrayCount_json(json, A_EASING_PARAM, 0);
    if (count > 0)
    {
        frameData->easingParams = new float[count];
        frameData->easingParamCount = count;
        for (int i = 0; i < count; ++i)
            frameData->easingParams[i] = h->getFloatValueFromArray_json(json, A_EASING_PARAM, i, 0);
    }
    return frameData;
}

CCTextureData* CCDataReaderHelper::decodeTexture(const rapidjson::Value& json)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCTextureData* textureData = new CCTextureData();
    textureData->init();
    if (const char* name = h->getStringValue_json(json, A_NAME))
        textureData->name = name;
    textureData->width = h->getFloatValue_json(json, A_WIDTH, 0);
    textureData->height = h->getFloatValue_json(json, A_HEIGHT, 0);
    textureData->pivotX = h->getFloatValue_json(json, A_PIVOT_X, 0);
    textureData->pivotY = h->getFloatValue_json(json, A_PIVOT_Y, 0);
    for (int i = 0; i < h->getArrayCount_json(json, CONTOUR_DATA, 0); ++i)
    {
        CCContourData* contourData = decodeContour(h->getSubDictionary_json(json, CONTOUR_DATA, i));
        textureData->addContourData(contourData);
        contourData->release();
    }
    return textureData;
}

CCContourData* CCDataReaderHelper::decodeContour(const rapidjson::Value& json)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCContourData* contourData = new CCContourData();
    contourData->init();
    for (int i = h->getArrayCount_json(json, VERTEX_POINT, 0) - 1; i >= 0; --i)
    {
        const rapidjson::Value& v = h->getSubDictionary_json(json, VERTEX_POINT, i);
        CCPoint vertex(h->getFloatValue_json(v, A_X, 0), h->getFloatValue_json(v, A_Y, 0));
        contourData->addVertex(&vertex);
    }
    return contourData;
}

void CCDataReaderHelper::decodeNode(CCBaseData* node, const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    node->x = h->getFloatValue_json(json, A_X, 0) * dataInfo->contentScale;
    node->y = h->getFloatValue_json(json, A_Y, 0) * dataInfo->contentScale;
    node->zOrder = h->getIntValue_json(json, A_Z, 0);
    node->skewX = h->getFloatValue_json(json, A_SKEW_X, 0);
    node->skewY = h->getFloatValue_json(json, A_SKEW_Y, 0);
    node->scaleX = h->getFloatValue_json(json, A_SCALE_X, 1.0f);
    node->scaleY = h->getFloatValue_json(json, A_SCALE_Y, 1.0f);
    if (dataInfo->dataVersion >= 1.1f)
    {
        const rapidjson::Value& color = h->getSubDictionary_json(json, COLOR_INFO);
        if (color.IsObject())
        {
            node->a = h->getIntValue_json(color, A_ALPHA, 255);
            node->r = h->getIntValue_json(color, A_RED, 255);
            node->g = h->getIntValue_json(color, A_GREEN, 255);
            node->b = h->getIntValue_json(color, A_BLUE, 255);
            node->hasColorInfo = true;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Binary form

namespace {

// The children of a node with their keys, for lookups by key in file order.
struct Children
{
    Children(CocoLoader* l, stExpCocoNode* n)
        : loader(l)
        , nodes(n->GetChildArray(l))
        , count(n->GetChildNum())
    {
    }
    const char* key(int i) const { return nodes[i].GetName(loader); }
    const char* value(int i) const { return nodes[i].GetValue(loader); }
    bool is(int i, const char* k) const { return std::strcmp(key(i), k) == 0; }
    CocoLoader* loader;
    stExpCocoNode* nodes;
    int count;
};

}  // namespace

void CCDataReaderHelper::addDataFromBinaryCache(const char* fileContent, size_t length, _DataInfo* dataInfo)
{
    if (fileContent == nullptr)
        return;
    std::string image(fileContent, length);  // the loader writes into its image
    CocoLoader cocoLoader;
    if (!cocoLoader.ReadCocoBinBuff(&image[0], image.size()))
        return;
    stExpCocoNode* root = cocoLoader.GetRootCocoNode();
    if (root->GetType(&cocoLoader) != 3)
        return;
    dataInfo->contentScale = 1.0f;
    Children top(&cocoLoader, root);
    for (int i = 0; i < top.count; ++i)
    {
        stExpCocoNode* list = top.nodes + i;
        Children elements(&cocoLoader, list);
        if (top.is(i, CONTENT_SCALE))
            dataInfo->contentScale = textToFloat(top.value(i));
        else if (top.is(i, ARMATURE_DATA))
        {
            for (int j = 0; j < elements.count; ++j)
            {
                if (CCArmatureData* data = decodeArmature(&cocoLoader, elements.nodes + j, dataInfo))
                    dataInfo->armatures.push_back({data->name, data});
            }
        }
        else if (top.is(i, ANIMATION_DATA))
        {
            for (int j = 0; j < elements.count; ++j)
            {
                CCAnimationData* data = decodeAnimation(&cocoLoader, elements.nodes + j, dataInfo);
                dataInfo->animations.push_back({data->name, data});
            }
        }
        else if (top.is(i, TEXTURE_DATA))
        {
            for (int j = 0; j < elements.count; ++j)
            {
                CCTextureData* data = decodeTexture(&cocoLoader, elements.nodes + j);
                dataInfo->textures.push_back({data->name, data});
            }
        }
    }
    if (!autoLoadsSheets(dataInfo))
        return;
    for (int i = 0; i < top.count; ++i)
    {
        if (!top.is(i, CONFIG_FILE_PATH))
            continue;
        Children paths(&cocoLoader, top.nodes + i);
        for (int j = 0; j < paths.count; ++j)
            queueSheet(dataInfo, paths.value(j));
    }
}

CCArmatureData* CCDataReaderHelper::decodeArmature(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                   _DataInfo* dataInfo)
{
    Children c(cocoLoader, cocoNode);
    if (c.count < 4)
    {
        CCLog("Armature file %s: an armature with %d members is skipped", dataInfo->filename.c_str(), c.count);
        return nullptr;
    }
    CCArmatureData* armatureData = new CCArmatureData();
    armatureData->init();
    armatureData->dataVersion = dataInfo->dataVersion = textToFloat(c.value(1));
    armatureData->name = c.value(2);
    Children bones(cocoLoader, c.nodes + 3);
    for (int i = 0; i < bones.count; ++i)
    {
        CCBoneData* boneData = decodeBone(cocoLoader, bones.nodes + i, dataInfo);
        armatureData->addBoneData(boneData);
        boneData->release();
    }
    return armatureData;
}

CCBoneData* CCDataReaderHelper::decodeBone(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo)
{
    CCBoneData* boneData = new CCBoneData();
    boneData->init();
    decodeNode(boneData, cocoLoader, cocoNode, dataInfo);
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        if (c.is(i, A_NAME))
            boneData->name = c.value(i);
        else if (c.is(i, A_PARENT))
            boneData->parentName = c.value(i);
        else if (c.is(i, DISPLAY_DATA))
        {
            Children displays(cocoLoader, c.nodes + i);
            for (int j = 0; j < displays.count; ++j)
            {
                if (CCDisplayData* displayData = decodeBoneDisplay(cocoLoader, displays.nodes + j, dataInfo))
                {
                    boneData->addDisplayData(displayData);
                    displayData->release();
                }
            }
        }
    }
    return boneData;
}

CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                     _DataInfo* dataInfo)
{
    Children c(cocoLoader, cocoNode);
    if (c.count < 2 || !c.is(1, A_DISPLAY_TYPE))
        return nullptr;
    const int displayType = textToInt(c.value(1));
    CCDisplayData* displayData = nullptr;
    switch (displayType)
    {
    case DISPLAY_TYPE_SPRITE:
    {
        CCSpriteDisplayData* sprite = new CCSpriteDisplayData();
        sprite->displayName = c.value(0);
        Children skins(cocoLoader, c.nodes + (c.count > 2 ? 2 : 0));
        if (c.count > 2 && skins.count > 0)
        {
            CCBaseData& s = sprite->skinData;
            Children keys(cocoLoader, skins.nodes);
            for (int i = 0; i < keys.count; ++i)
            {
                const float v = textToFloat(keys.value(i));
                if (keys.is(i, A_X))
                    s.x = v * s_PositionReadScale;
                else if (keys.is(i, A_Y))
                    s.y = v * s_PositionReadScale;
                else if (keys.is(i, A_SCALE_X))
                    s.scaleX = v;
                else if (keys.is(i, A_SCALE_Y))
                    s.scaleY = v;
                else if (keys.is(i, A_SKEW_X))
                    s.skewX = v;
                else if (keys.is(i, A_SKEW_Y))
                    s.skewY = v;
            }
            s.x *= dataInfo->contentScale;
            s.y *= dataInfo->contentScale;
        }
        displayData = sprite;
        break;
    }
    case DISPLAY_TYPE_ARMATURE:
        displayData = new CCArmatureDisplayData();
        displayData->displayName = c.value(0);
        break;
    case DISPLAY_TYPE_PARTICLE:
        displayData = new CCParticleDisplayData();
        for (int i = 0; i < c.count; ++i)
        {
            if (c.is(i, A_PLIST))
                displayData->displayName = basePathFor(dataInfo) + c.value(i);
        }
        break;
    default:
        displayData = new CCSpriteDisplayData();
        break;
    }
    displayData->displayType = static_cast<DisplayType>(displayType);
    return displayData;
}

CCAnimationData* CCDataReaderHelper::decodeAnimation(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                     _DataInfo* dataInfo)
{
    CCAnimationData* aniData = new CCAnimationData();
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        if (c.is(i, A_NAME))
            aniData->name = c.value(i);
        else if (c.is(i, MOVEMENT_DATA))
        {
            Children movements(cocoLoader, c.nodes + i);
            for (int j = 0; j < movements.count; ++j)
            {
                CCMovementData* movementData = decodeMovement(cocoLoader, movements.nodes + j, dataInfo);
                aniData->addMovement(movementData);
                movementData->release();
            }
        }
    }
    return aniData;
}

CCMovementData* CCDataReaderHelper::decodeMovement(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                   _DataInfo* dataInfo)
{
    CCMovementData* movementData = new CCMovementData();
    movementData->scale = 1.0f;
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        const char* value = c.value(i);
        if (c.is(i, A_NAME))
            movementData->name = value;
        else if (c.is(i, A_LOOP))
            movementData->loop = textToBool(value);
        else if (c.is(i, A_DURATION_TWEEN))
            movementData->durationTween = textToInt(value);
        else if (c.is(i, A_DURATION_TO))
            movementData->durationTo = textToInt(value);
        else if (c.is(i, A_DURATION))
            movementData->duration = textToInt(value);
        else if (c.is(i, A_MOVEMENT_SCALE))
            movementData->scale = textToFloat(value);
        else if (c.is(i, A_TWEEN_EASING))
            movementData->tweenEasing = static_cast<CCTweenType>(textToInt(value));
        else if (c.is(i, MOVEMENT_BONE_DATA))
        {
            Children bones(cocoLoader, c.nodes + i);
            for (int j = 0; j < bones.count; ++j)
            {
                CCMovementBoneData* movBoneData = decodeMovementBone(cocoLoader, bones.nodes + j, dataInfo);
                movementData->addMovementBoneData(movBoneData);
                movBoneData->release();
            }
        }
    }
    return movementData;
}

CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                           _DataInfo* dataInfo)
{
    CCMovementBoneData* movBoneData = new CCMovementBoneData();
    movBoneData->init();
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        if (c.is(i, A_NAME))
            movBoneData->name = c.value(i);
        else if (c.is(i, A_MOVEMENT_DELAY))
            movBoneData->delay = textToFloat(c.value(i));
        else if (c.is(i, FRAME_DATA))
        {
            Children frames(cocoLoader, c.nodes + i);
            for (int j = 0; j < frames.count; ++j)
            {
                CCFrameData* frameData = decodeFrame(cocoLoader, frames.nodes + j, dataInfo);
                movBoneData->addFrameData(frameData);
                frameData->release();
            }
        }
    }
    arrangeFrames(movBoneData, dataInfo->dataVersion);
    return movBoneData;
}

CCFrameData* CCDataReaderHelper::decodeFrame(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo)
{
    CCFrameData* frameData = new CCFrameData();
    decodeNode(frameData, cocoLoader, cocoNode, dataInfo);
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        const char* value = c.value(i);
        if (c.is(i, A_TWEEN_EASING))
            frameData->tweenEasing = static_cast<CCTweenType>(textToInt(value));
        else if (c.is(i, A_DISPLAY_INDEX))
            frameData->displayIndex = textToInt(value);
        else if (c.is(i, A_BLEND_SRC))
            frameData->blendFunc.src = static_cast<GLenum>(textToInt(value));
        else if (c.is(i, A_BLEND_DST))
            frameData->blendFunc.dst = static_cast<GLenum>(textToInt(value));
        else if (c.is(i, A_TWEEN_FRAME))
            frameData->isTween = textToBool(value);
        else if (c.is(i, A_EVENT))
            frameData->eventName = value;
        else if (c.is(i, A_DURATION) && dataInfo->dataVersion < 0.3f)
            frameData->duration = textToInt(value);
        else if (c.is(i, A_FRAME_INDEX) && dataInfo->dataVersion >= 0.3f)
            frameData->frameIndex = textToInt(value);
        else if (c.is(i, A_EASING_PARAM))
        {
            Children params(cocoLoader, c.nodes + i);
            delete[] frameData->easingParams;
            frameData->easingParams = nullptr;
            frameData->easingParamCount = params.count;
            if (params.count > 0)
            {
                frameData->easingParams = new float[params.count];
                for (int j = 0; j < params.count; ++j)
                    frameData->easingParams[j] = textToFloat(params.value(j));
            }
        }
    }
    return frameData;
}

CCTextureData* CCDataReaderHelper::decodeTexture(CocoLoader* cocoLoader, stExpCocoNode* cocoNode)
{
    CCTextureData* textureData = new CCTextureData();
    textureData->init();
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        const char* value = c.value(i);
        if (c.is(i, A_NAME))
            textureData->name = value;
        else if (c.is(i, A_WIDTH))
            textureData->width = textToFloat(value);
        else if (c.is(i, A_HEIGHT))
            textureData->height = textToFloat(value);
        else if (c.is(i, A_PIVOT_X))
            textureData->pivotX = textToFloat(value);
        else if (c.is(i, A_PIVOT_Y))
            textureData->pivotY = textToFloat(value);
        else if (c.is(i, CONTOUR_DATA))
        {
            Children contours(cocoLoader, c.nodes + i);
            for (int j = 0; j < contours.count; ++j)
            {
                CCContourData* contourData = decodeContour(cocoLoader, contours.nodes + j);
                textureData->addContourData(contourData);
                contourData->release();
            }
        }
    }
    return textureData;
}

CCContourData* CCDataReaderHelper::decodeContour(CocoLoader* cocoLoader, stExpCocoNode* cocoNode)
{
    CCContourData* contourData = new CCContourData();
    contourData->init();
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        if (!c.is(i, VERTEX_POINT))
            continue;
        Children vertices(cocoLoader, c.nodes + i);
        for (int j = vertices.count - 1; j >= 0; --j)
        {
            Children xy(cocoLoader, vertices.nodes + j);
            if (xy.count < 2)
                continue;
            CCPoint vertex(textToFloat(xy.value(0)), textToFloat(xy.value(1)));
            contourData->addVertex(&vertex);
        }
        break;
    }
    return contourData;
}

void CCDataReaderHelper::decodeNode(CCBaseData* node, CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                    _DataInfo* dataInfo)
{
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        const char* value = c.value(i);
        if (c.is(i, A_X))
            node->x = static_cast<float>(std::strtod(value, nullptr) * dataInfo->contentScale);
        else if (c.is(i, A_Y))
            node->y = static_cast<float>(std::strtod(value, nullptr) * dataInfo->contentScale);
        else if (c.is(i, A_Z))
            node->zOrder = textToInt(value);
        else if (c.is(i, A_SKEW_X))
            node->skewX = textToFloat(value);
        else if (c.is(i, A_SKEW_Y))
            node->skewY = textToFloat(value);
        else if (c.is(i, A_SCALE_X))
            node->scaleX = textToFloat(value);
        else if (c.is(i, A_SCALE_Y))
            node->scaleY = textToFloat(value);
        else if (c.is(i, COLOR_INFO) && dataInfo->dataVersion >= 1.1f)
        {
            node->hasColorInfo = true;
            Children rgba(cocoLoader, c.nodes + i);
            if (c.nodes[i].GetType(cocoLoader) == 3 && rgba.count == 4)
            {
                node->a = textToInt(rgba.value(0));
                node->r = textToInt(rgba.value(1));
                node->g = textToInt(rgba.value(2));
                node->b = textToInt(rgba.value(3));
            }
        }
    }
    if (dataInfo->dataVersion < 1.1f && c.count > 0 && c.nodes[0].GetChildNum() > 0)
    {
        node->hasColorInfo = true;
        Children rgba(cocoLoader, c.nodes);
        if (c.nodes[0].GetType(cocoLoader) == 3 && rgba.count == 4)
        {
            node->a = textToInt(rgba.value(0));
            node->r = textToInt(rgba.value(1));
            node->g = textToInt(rgba.value(2));
            node->b = textToInt(rgba.value(3));
        }
    }
}

NS_CC_EXT_END
