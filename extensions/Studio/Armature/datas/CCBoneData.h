#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCBONEDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCBONEDATA_H

#include <string>

#include "cocoa/CCArray.h"
#include "extensions/Studio/Armature/datas/CCBaseData.h"
#include "extensions/Studio/Armature/datas/CCDisplayData.h"

NS_CC_EXT_BEGIN

/** One bone of a skeleton; the inherited fields are its rest pose. */
class CCBoneData : public CCBaseData
{
public:
    CCBoneData();
    CCBoneData(const CCBoneData&) = delete;
    CCBoneData& operator=(const CCBoneData&) = delete;
    virtual ~CCBoneData();

    virtual bool init();

    /** Appends to the display list. */
    void addDisplayData(CCDisplayData* displayData);

    std::string name;
    /** Empty for a bone without parent. */
    std::string parentName;
    /** CCDisplayData, in display-index order. */
    CCArray displayDataList;
};

NS_CC_EXT_END

#endif
