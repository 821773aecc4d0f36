/*
 * Readies a bone's display list in init() and appends displays, whose order gives their display
 * index.
 */
#include "extensions/Studio/Armature/datas/CCBoneData.h"

NS_CC_EXT_BEGIN

CCBoneData::CCBoneData()
{
}

CCBoneData::~CCBoneData()
{
}

bool CCBoneData::init()
{
    displayDataList.init();
    return true;
}

void CCBoneData::addDisplayData(CCDisplayData* displayData)
{
    displayDataList.addObject(displayData);
}

NS_CC_EXT_END
