#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCTEXTUREDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCTEXTUREDATA_H

#include <string>

#include "cocoa/CCArray.h"
#include "extensions/Studio/Armature/datas/CCContourData.h"

NS_CC_EXT_BEGIN

/** One sub-image of a texture atlas as the armature file describes it. */
class CCTextureData : public CCObject
{
public:
    CCTextureData();
    CCTextureData(const CCTextureData&) = delete;
    CCTextureData& operator=(const CCTextureData&) = delete;
    virtual ~CCTextureData();

    virtual bool init();

    /** Appends to the contour list. */
    void addContourData(CCContourData* contourData);

    float height;
    float width;
    /** The pivot as a fraction of the size: the sprite's anchor point. */
    float pivotX;
    float pivotY;
    /** The image name. */
    std::string name;
    /** CCContourData. */
    CCArray contourDataList;
};

NS_CC_EXT_END

#endif
