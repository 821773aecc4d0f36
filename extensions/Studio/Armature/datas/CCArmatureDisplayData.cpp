/*
 * Creates autoreleased display data that its constructor marks as an armature, whatever type the
 * base class set before.
 */
#include "extensions/Studio/Armature/datas/CCArmatureDisplayData.h"

NS_CC_EXT_BEGIN

CCArmatureDisplayData* CCArmatureDisplayData::create()
{
    CCArmatureDisplayData* pData = new CCArmatureDisplayData();
    pData->autorelease();
    return pData;
}

CCArmatureDisplayData::CCArmatureDisplayData()
{
    displayType = DISPLAY_TYPE_ARMATURE;
}

CCArmatureDisplayData::~CCArmatureDisplayData()
{
}

NS_CC_EXT_END
