/*
 * Builds sprite display records and copies them, including the skin transform where the source has
 * one.
 */
#include "extensions/Studio/Armature/datas/CCSpriteDisplayData.h"

NS_CC_EXT_BEGIN

CCSpriteDisplayData* CCSpriteDisplayData::create()
{
    CCSpriteDisplayData* pData = new CCSpriteDisplayData();
    pData->autorelease();
    return pData;
}

CCSpriteDisplayData::CCSpriteDisplayData()
{
    displayType = DISPLAY_TYPE_SPRITE;
}

CCSpriteDisplayData::~CCSpriteDisplayData()
{
}

void CCSpriteDisplayData::copy(const CCDisplayData* displayData)
{
    CCDisplayData::copy(displayData);
    // From a plain display record only name and type arrive, and skinData keeps its values.
    if (const CCSpriteDisplayData* sprite = dynamic_cast<const CCSpriteDisplayData*>(displayData))
    {
        skinData.copy(&sprite->skinData);
    }
}

NS_CC_EXT_END
