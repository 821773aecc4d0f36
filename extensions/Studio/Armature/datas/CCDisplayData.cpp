/*
 * Creates and copies the plain display record, whose type stays DISPLAY_TYPE_NONE until a subclass
 * constructor or copy() sets another one.
 */
#include "extensions/Studio/Armature/datas/CCDisplayData.h"

NS_CC_EXT_BEGIN

CCDisplayData* CCDisplayData::create()
{
    CCDisplayData* pData = new CCDisplayData();
    pData->autorelease();
    return pData;
}

CCDisplayData::CCDisplayData() : displayType(DISPLAY_TYPE_NONE)
{
}

CCDisplayData::~CCDisplayData()
{
}

void CCDisplayData::copy(const CCDisplayData* displayData)
{
    displayName = displayData->displayName;
    displayType = displayData->displayType;
}

NS_CC_EXT_END
