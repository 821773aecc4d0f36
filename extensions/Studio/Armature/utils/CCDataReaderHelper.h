#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCDATAREADERHELPER_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCDATAREADERHELPER_H

#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "cocoa/CCObject.h"

namespace tinyxml2 {
class XMLElement;
}

NS_CC_EXT_BEGIN

class CCAnimationData;
class CCArmatureData;
class CCBaseData;
class CCBoneData;
class CCContourData;
class CCDisplayData;
class CCFrameData;
class CCMovementBoneData;
class CCMovementData;
class CCTextureData;
class CocoLoader;
struct stExpCocoNode;

/** One asynchronous request: made on the main thread, read by the loading thread. */
struct _AsyncStruct
{
    std::string filename;
    std::string fileContent;
    int configType = 0;
    std::string baseFilePath;
    CCObject* target = nullptr;  // owning
    SEL_SCHEDULE selector = nullptr;
    bool autoLoadSpriteFile = false;
    std::string imagePath;
    std::string plistPath;
    /** The file's full path, resolved on the main thread when the request is queued. */
    std::string fullPath;
};

/** A load in progress: what the readers take and what they produce. The decoded records wait
 *  here (one reference each) until the main thread registers them with the data manager. */
struct _DataInfo
{
    _AsyncStruct* asyncStruct = nullptr;
    std::queue<std::string> configFileQueue;
    float contentScale = 0;
    std::string filename;
    std::string baseFilePath;
    float toolVersion = 0;
    float dataVersion = 0;

    std::vector<std::pair<std::string, CCArmatureData*>> armatures;    // owning
    std::vector<std::pair<std::string, CCAnimationData*>> animations;  // owning
    std::vector<std::pair<std::string, CCTextureData*>> textures;      // owning
    /** An assertion text to report on the main thread. */
    std::string failure;

    _DataInfo() = default;
    _DataInfo(const _DataInfo&) = delete;
    _DataInfo& operator=(const _DataInfo&) = delete;
    ~_DataInfo();
};

/**
 * Reads armature configuration files (".xml", ".json" / ".ExportJson", ".csb") into armature
 * records, at once or on one loading thread that delivers one finished file per frame. Every
 * file is read once until it is removed again.
 */
class CCDataReaderHelper : public CCObject
{
public:
    static CCDataReaderHelper* sharedDataReaderHelper();
    static void purge();
    /** Ends the loading thread after the file it reads (within the shutdown limit): requests
     *  not yet read and results not yet delivered are dropped, their targets released without a
     *  callback and their files forgotten. For the program's exit path; a later request starts
     *  a new thread. */
    static void stopLoader();
    /** Called on the loading thread with each full path before it is read (tests). */
    static void setFileReadHook(std::function<void(const std::string&)> hook);

    static float getPositionReadScale() { return s_PositionReadScale; }

    virtual ~CCDataReaderHelper();

    void addDataFromFile(const char* filePath);
    void addDataFromFileAsync(const char* imagePath, const char* plistPath, const char* filePath, CCObject* target,
                              SEL_SCHEDULE selector);
    void addDataAsyncCallBack(float dt);
    /** Forgets that the file was read, so it may be read again. */
    static void removeConfigFile(const char* configFile);

    // XML form.
    static void addDataFromCache(const char* pFileContent, _DataInfo* dataInfo = nullptr);
    static CCArmatureData* decodeArmature(tinyxml2::XMLElement* armatureXML, _DataInfo* dataInfo);
    static CCBoneData* decodeBone(tinyxml2::XMLElement* boneXML, tinyxml2::XMLElement* parentXML, _DataInfo* dataInfo);
    static CCDisplayData* decodeBoneDisplay(tinyxml2::XMLElement* displayXML, _DataInfo* dataInfo);
    static CCAnimationData* decodeAnimation(tinyxml2::XMLElement* animationXML, _DataInfo* dataInfo);
    static CCMovementData* decodeMovement(tinyxml2::XMLElement* movementXML, CCArmatureData* armatureData,
                                          _DataInfo* dataInfo);
    static CCMovementBoneData* decodeMovementBone(tinyxml2::XMLElement* movBoneXml, tinyxml2::XMLElement* parentXml,
                                                  CCBoneData* boneData, _DataInfo* dataInfo);
    static CCFrameData* decodeFrame(tinyxml2::XMLElement* frameXML, tinyxml2::XMLElement* parentFrameXml,
                                    CCBoneData* boneData, _DataInfo* dataInfo);
    static CCTextureData* decodeTexture(tinyxml2::XMLElement* textureXML, _DataInfo* dataInfo);
    static CCContourData* decodeContour(tinyxml2::XMLElement* contourXML, _DataInfo* dataInfo);

    // JSON form.
    static void addDataFromJsonCache(const char* fileContent, _DataInfo* dataInfo = nullptr);
    static CCArmatureData* decodeArmature(const rapidjson::Value& json, _DataInfo* dataInfo);
    static CCBoneData* decodeBone(const rapidjson::Value& json, _DataInfo* dataInfo);
    static CCDisplayData* decodeBoneDisplay(const rapidjson::Value& json, _DataInfo* dataInfo);
    static CCAnimationData* decodeAnimation(const rapidjson::Value& json, _DataInfo* dataInfo);
    static CCMovementData* decodeMovement(const rapidjson::Value& json, _DataInfo* dataInfo);
    static CCMovementBoneData* decodeMovementBone(const rapidjson::Value& json, _DataInfo* dataInfo);
    static CCFrameData* decodeFrame(const rapidjson::Value& json, _DataInfo* dataInfo);
    static CCTextureData* decodeTexture(const rapidjson::Value& json);
    static CCContourData* decodeContour(const rapidjson::Value& json);
    static void decodeNode(CCBaseData* node, const rapidjson::Value& json, _DataInfo* dataInfo);

    // Binary form.
    static void addDataFromBinaryCache(const char* fileContent, size_t length, _DataInfo* dataInfo = nullptr);
    static CCArmatureData* decodeArmature(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo);
    static CCBoneData* decodeBone(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo);
    static CCDisplayData* decodeBoneDisplay(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo);
    static CCAnimationData* decodeAnimation(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo);
    static CCMovementData* decodeMovement(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo);
    static CCMovementBoneData* decodeMovementBone(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                  _DataInfo* dataInfo);
    static CCFrameData* decodeFrame(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo);
    static CCTextureData* decodeTexture(CocoLoader* cocoLoader, stExpCocoNode* cocoNode);
    static CCContourData* decodeContour(CocoLoader* cocoLoader, stExpCocoNode* cocoNode);
    static void decodeNode(CCBaseData* node, CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo);

    /** Registers the records a load decoded, then loads or books its sprite sheets; main thread. */
    static void registerDecoded(_DataInfo* dataInfo);

private:
    CCDataReaderHelper();


    static CCDataReaderHelper* s_DataReaderHelper;
    static std::vector<std::string> s_arrConfigFileList;
    static float s_PositionReadScale;
};

NS_CC_EXT_END

#endif
