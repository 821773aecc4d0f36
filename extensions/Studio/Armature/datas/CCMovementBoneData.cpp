#include "extensions/Studio/Armature/datas/CCMovementBoneData.h"

NS_CC_EXT_BEGIN

CCMovementBoneData::CCMovementBoneData() : delay(0), scale(1), duration(0)
{
}

CCMovementBoneData::~CCMovementBoneData()
{
}

bool CCMovementBoneData::init()
{
    return frameList.init();
}

void CCMovementBoneData::addFrameData(CCFrameData* frameData)
{
    frameList.addObject(frameData);
}

CCFrameData* CCMovementBoneData::getFrameData(int index)
{
    // A negative index is out of range as well: the array asserts and gives null.
    return static_cast<CCFrameData*>(frameList.objectAtIndex(static_cast<unsigned int>(index)));
}

NS_CC_EXT_END
