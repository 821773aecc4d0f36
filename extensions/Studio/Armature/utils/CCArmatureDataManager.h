#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCARMATUREDATAMANAGER_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_UTILS_CCARMATUREDATAMANAGER_H

#include <map>
#include <string>
#include <vector>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

class CCAnimationData;
class CCArmatureData;
class CCTextureData;

/** The names that came in with one configuration file. */
struct CCRelativeData
{
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

/**
 * The store of loaded armature data: armature, animation and texture records by name, and
 * what each configuration file brought in, so that one call unloads a file again. Everything
 * here runs on the main thread: background loads hand their records over in the loader's
 * per-frame step, so records are also released only there.
 */
class CCArmatureDataManager : public CCObject
{
public:
    static CCArmatureDataManager* sharedArmatureDataManager();
    static void purge();

    virtual ~CCArmatureDataManager();
    virtual bool init();

    void addArmatureData(const char* id, CCArmatureData* armatureData, const char* configFilePath = "");
    CCArmatureData* getArmatureData(const char* id);
    void removeArmatureData(const char* id);

    void addAnimationData(const char* id, CCAnimationData* animationData, const char* configFilePath = "");
    CCAnimationData* getAnimationData(const char* id);
    void removeAnimationData(const char* id);

    void addTextureData(const char* id, CCTextureData* textureData, const char* configFilePath = "");
    CCTextureData* getTextureData(const char* id);
    void removeTextureData(const char* id);

    void addArmatureFileInfo(const char* configFilePath);
    void addArmatureFileInfoAsync(const char* configFilePath, CCObject* target, SEL_SCHEDULE selector);
    void addArmatureFileInfo(const char* imagePath, const char* plistPath, const char* configFilePath);
    void addArmatureFileInfoAsync(const char* imagePath, const char* plistPath, const char* configFilePath,
                                  CCObject* target, SEL_SCHEDULE selector);
    virtual void removeArmatureFileInfo(const char* configFilePath);

    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath, const char* configFilePath = "");

    bool isAutoLoadSpriteFile();

    void addRelativeData(const std::string& configFilePath);
    CCRelativeData* getRelativeData(const std::string& configFilePath);

    CCDictionary* getArmatureDatas() const { return m_pArmarureDatas; }
    CCDictionary* getAnimationDatas() const { return m_pAnimationDatas; }
    CCDictionary* getTextureDatas() const { return m_pTextureDatas; }

private:
    CCArmatureDataManager();

    CCOwned<CCDictionary> m_pArmarureDatas{this};
    CCOwned<CCDictionary> m_pAnimationDatas{this};
    CCOwned<CCDictionary> m_pTextureDatas{this};
    bool m_bAutoLoadSpriteFile;
    std::map<std::string, CCRelativeData> m_relativeDatas;

    static CCArmatureDataManager* s_sharedArmatureDataManager;
};

NS_CC_EXT_END

#endif
