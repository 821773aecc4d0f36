/*
 * Starts a sub-image with a centred pivot and no size, and collects its contours in the list
 * init() prepares.
 */
#include "extensions/Studio/Armature/datas/CCTextureData.h"

NS_CC_EXT_BEGIN

CCTextureData::CCTextureData() : height(0), width(0), pivotX(0.5f), pivotY(0.5f)
{
}

CCTextureData::~CCTextureData()
{
}

bool CCTextureData::init()
{
    return contourDataList.init();
}

void CCTextureData::addContourData(CCContourData* contourData)
{
    contourDataList.addObject(contourData);
}

NS_CC_EXT_END
