#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCSPRITEDISPLAYDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCSPRITEDISPLAYDATA_H

#include "extensions/Studio/Armature/datas/CCDisplayData.h"
#include "extensions/Studio/Armature/datas/CCBaseData.h"

NS_CC_EXT_BEGIN

/** A sprite display: displayName is the image. */
class CCSpriteDisplayData : public CCDisplayData
{
public:
    static CCSpriteDisplayData* create();

    CCSpriteDisplayData();
    virtual ~CCSpriteDisplayData();

    /** The base fields, and the skin data when displayData is a sprite display too. */
    void copy(const CCDisplayData* displayData) override;

    /** The sprite's transform relative to its bone. */
    CCBaseData skinData;
};

NS_CC_EXT_END

#endif
