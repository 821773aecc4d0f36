#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCARMATUREDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCARMATUREDATA_H

#include <string>

#include "cocoa/CCDictionary.h"
#include "extensions/Studio/Armature/datas/CCBoneData.h"

NS_CC_EXT_BEGIN

/** One skeleton: its bones by name. */
class CCArmatureData : public CCObject
{
public:
    static CCArmatureData* create();

    CCArmatureData();
    CCArmatureData(const CCArmatureData&) = delete;
    CCArmatureData& operator=(const CCArmatureData&) = delete;
    virtual ~CCArmatureData();

    bool init();

    /** Stores the bone under its name, replacing a bone of that name. */
    void addBoneData(CCBoneData* boneData);
    /** The bone of that name, or null. */
    CCBoneData* getBoneData(const std::string& boneName);

    std::string name;
    /** CCBoneData by bone name. */
    CCDictionary boneDataDic;
    /** The data version of the file the armature came from. */
    float dataVersion;
};

NS_CC_EXT_END

#endif
