/*
 * Stores armature, animation and texture records by id in three dictionaries, and notes for each
 * config file which ids and plists came with it. The addArmatureFileInfo calls register the file,
 * set the auto-load flag and pass the path to CCDataReaderHelper. The methods that add a record
 * note its id under the path they are given, and removeArmatureFileInfo follows those notes to
 * take the records and sprite frames out again. One shared instance, built on first use and
 * dropped by purge, holds it all.
 */
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"

#include "extensions/Studio/Armature/datas/CCAnimationData.h"
#include "extensions/Studio/Armature/datas/CCArmatureData.h"
#include "extensions/Studio/Armature/datas/CCTextureData.h"
#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"
#include "extensions/Studio/Armature/utils/CCSpriteFrameCacheHelper.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

NS_CC_EXT_BEGIN

CCArmatureDataManager* CCArmatureDataManager::s_sharedArmatureDataManager = nullptr;

CCArmatureDataManager* CCArmatureDataManager::sharedArmatureDataManager()
{
    if (s_sharedArmatureDataManager == nullptr)
    {
        s_sharedArmatureDataManager = new CCArmatureDataManager();
        // If init fails the pointer goes back to null, so the caller gets null and the next call
        // tries again.
        if (!s_sharedArmatureDataManager->init())
        {
            delete s_sharedArmatureDataManager;
            s_sharedArmatureDataManager = nullptr;
        }
    }
    return s_sharedArmatureDataManager;
}

void CCArmatureDataManager::purge()
{
    CCSpriteFrameCacheHelper::purge();
    CCDataReaderHelper::purge();
    // Clears the pointer too, so the next sharedArmatureDataManager call builds a new, empty
    // manager. Pointers to the old one must not be kept across a purge.
    CC_SAFE_RELEASE_NULL(s_sharedArmatureDataManager);
}

CCArmatureDataManager::CCArmatureDataManager()
    : m_bAutoLoadSpriteFile(false)
{
}

CCArmatureDataManager::~CCArmatureDataManager()
{
    if (m_pAnimationDatas)
        m_pAnimationDatas->removeAllObjects();
    if (m_pArmarureDatas)
        m_pArmarureDatas->removeAllObjects();
    if (m_pTextureDatas)
        m_pTextureDatas->removeAllObjects();
    m_relativeDatas.clear();
    m_pAnimationDatas.reset();
    m_pArmarureDatas.reset();
    m_pTextureDatas.reset();
}

bool CCArmatureDataManager::init()
{
    // A second init lets go of the records of the first.
    m_pArmarureDatas.adopt(this, new CCDictionary(), "CCArmatureDataManager::init");
    m_pAnimationDatas.adopt(this, new CCDictionary(), "CCArmatureDataManager::init");
    m_pTextureDatas.adopt(this, new CCDictionary(), "CCArmatureDataManager::init");
    return true;
}

void CCArmatureDataManager::addArmatureData(const char* id, CCArmatureData* armatureData, const char* configFilePath)
{
    // A rejected call returns before the id is noted, so the file's list names no record that was
    // refused.
    if (m_pArmarureDatas == nullptr || id == nullptr || armatureData == nullptr)
        return;
    // The id is noted under its file for removeArmatureFileInfo. Adding the same id twice notes it
    // twice, and the second removal then finds the key gone.
    getRelativeData(configFilePath ? configFilePath : "")->armatures.push_back(id);
    // Ids share one namespace across config files: a second file's "hero" replaces the first
    // one's.
    m_pArmarureDatas->setObject(armatureData, id);
}

CCArmatureData* CCArmatureDataManager::getArmatureData(const char* id)
{
    if (m_pArmarureDatas == nullptr || id == nullptr)
        return nullptr;
    // The cast is unchecked and relies on addArmatureData, which accepts nothing but
    // CCArmatureData. An unknown id gives null.
    return static_cast<CCArmatureData*>(m_pArmarureDatas->objectForKey(id));
}

void CCArmatureDataManager::removeArmatureData(const char* id)
{
    // Only the record goes. The id stays in its config file's list until removeArmatureFileInfo
    // drops that list.
    if (m_pArmarureDatas != nullptr && id != nullptr)
        m_pArmarureDatas->removeObjectForKey(id);
}

void CCArmatureDataManager::addAnimationData(const char* id, CCAnimationData* animationData,
                                             const char* configFilePath)
{
    if (m_pAnimationDatas == nullptr || id == nullptr || animationData == nullptr)
        return;
    // Noted apart from armature ids, so an animation and an armature may use the same id.
    getRelativeData(configFilePath ? configFilePath : "")->animations.push_back(id);
    m_pAnimationDatas->setObject(animationData, id);
}

CCAnimationData* CCArmatureDataManager::getAnimationData(const char* id)
{
    if (m_pAnimationDatas == nullptr || id == nullptr)
        return nullptr;
    return static_cast<CCAnimationData*>(m_pAnimationDatas->objectForKey(id));
}

void CCArmatureDataManager::removeAnimationData(const char* id)
{
    if (m_pAnimationDatas != nullptr && id != nullptr)
        m_pAnimationDatas->removeObjectForKey(id);
}

void CCArmatureDataManager::addTextureData(const char* id, CCTextureData* textureData, const char* configFilePath)
{
    if (m_pTextureDatas == nullptr || id == nullptr || textureData == nullptr)
        return;
    // Kept in a third list, as texture ids too are separate from the other two kinds.
    getRelativeData(configFilePath ? configFilePath : "")->textures.push_back(id);
    m_pTextureDatas->setObject(textureData, id);
}

CCTextureData* CCArmatureDataManager::getTextureData(const char* id)
{
    if (m_pTextureDatas == nullptr || id == nullptr)
        return nullptr;
    return static_cast<CCTextureData*>(m_pTextureDatas->objectForKey(id));
}

void CCArmatureDataManager::removeTextureData(const char* id)
{
    if (m_pTextureDatas != nullptr && id != nullptr)
        m_pTextureDatas->removeObjectForKey(id);
}

void CCArmatureDataManager::addArmatureFileInfo(const char* configFilePath)
{
    if (configFilePath == nullptr)
        return;
    addRelativeData(configFilePath);
    // Set before the load so that it already holds while the file is read. The flag belongs to the
    // whole manager: the latest of the four addArmatureFileInfo and addArmatureFileInfoAsync calls
    // decides it.
    m_bAutoLoadSpriteFile = true;
    CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(configFilePath);
}

void CCArmatureDataManager::addArmatureFileInfoAsync(const char* configFilePath, CCObject* target,
                                                     SEL_SCHEDULE selector)
{
    if (configFilePath == nullptr)
        return;
    addRelativeData(configFilePath);
    m_bAutoLoadSpriteFile = true;
    CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFileAsync("", "", configFilePath, target, selector);
}

void CCArmatureDataManager::addArmatureFileInfo(const char* imagePath, const char* plistPath,
                                                const char* configFilePath)
{
    if (configFilePath == nullptr)
        return;
    addRelativeData(configFilePath);
    // Off, because the caller names the plist and image itself; addSpriteFrameFromFile below loads
    // them.
    m_bAutoLoadSpriteFile = false;
    CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(configFilePath);
    addSpriteFrameFromFile(plistPath, imagePath, configFilePath);
}

void CCArmatureDataManager::addArmatureFileInfoAsync(const char* imagePath, const char* plistPath,
                                                     const char* configFilePath, CCObject* target,
                                                     SEL_SCHEDULE selector)
{
    if (configFilePath == nullptr)
        return;
    addRelativeData(configFilePath);
    m_bAutoLoadSpriteFile = false;
    // Plist and image go along to the reader, where the synchronous overload calls
    // addSpriteFrameFromFile itself.
    CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFileAsync(imagePath ? imagePath : "",
                                                                       plistPath ? plistPath : "", configFilePath,
                                                                       target, selector);
}

void CCArmatureDataManager::addSpriteFrameFromFile(const char* plistPath, const char* imagePath,
                                                   const char* configFilePath)
{
    // Both paths are needed: if either is null, no plist is noted and no frames are loaded.
    if (plistPath == nullptr || imagePath == nullptr)
        return;
    {
        // Noted so that removeArmatureFileInfo can later take this plist's frames out of the
        // cache.
        getRelativeData(configFilePath ? configFilePath : "")->plistFiles.push_back(plistPath);
    }
    CCSpriteFrameCacheHelper::sharedSpriteFrameCacheHelper()->addSpriteFrameFromFile(plistPath, imagePath);
}

bool CCArmatureDataManager::isAutoLoadSpriteFile()
{
    return m_bAutoLoadSpriteFile;
}

void CCArmatureDataManager::addRelativeData(const std::string& configFilePath)
{
    // A file registered again keeps its entry. Assigning without the test would empty its lists,
    // and a later removal would miss what was loaded before.
    if (m_relativeDatas.find(configFilePath) == m_relativeDatas.end())
        m_relativeDatas[configFilePath] = CCRelativeData();
}

CCRelativeData* CCArmatureDataManager::getRelativeData(const std::string& configFilePath)
{
    // The lookup creates an entry for an unknown path, so the result is never null. The pointer
    // holds until that entry is erased.
    return &m_relativeDatas[configFilePath];
}

void CCArmatureDataManager::removeArmatureFileInfo(const char* configFilePath)
{
    if (configFilePath == nullptr)
        return;
    CCRelativeData data;
    {
        // Works on a copy, since the plist names are still needed after the entry is erased. For
        // an unknown path this makes an empty entry that the erase below takes away again.
        data = *getRelativeData(configFilePath);
        for (const std::string& name : data.armatures)
            removeArmatureData(name.c_str());
        for (const std::string& name : data.animations)
            removeAnimationData(name.c_str());
        for (const std::string& name : data.textures)
            removeTextureData(name.c_str());
        m_relativeDatas.erase(configFilePath);
    }
    // Frames are removed by plist, so frames that came from other plists stay in the cache.
    for (const std::string& plist : data.plistFiles)
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(plist.c_str());
    CCDataReaderHelper::sharedDataReaderHelper()->removeConfigFile(configFilePath);
}

NS_CC_EXT_END
