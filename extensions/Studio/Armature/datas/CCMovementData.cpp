/*
 * Files the bone tracks of a movement in a dictionary under the bone's name and finds them again
 * by it.
 */
#include "extensions/Studio/Armature/datas/CCMovementData.h"

NS_CC_EXT_BEGIN

CCMovementData::CCMovementData()
    : duration(0), scale(1), durationTo(0), durationTween(0), loop(true), tweenEasing(TWEEN_LINEAR)
{
}

CCMovementData::~CCMovementData()
{
}

void CCMovementData::addMovementBoneData(CCMovementBoneData* movBoneData)
{
    // The name is read now, so it must be set before the track is added.
    movementBoneDataDic.setObject(movBoneData, movBoneData->name);
}

CCMovementBoneData* CCMovementData::getMovementBoneData(const std::string& boneName)
{
    return static_cast<CCMovementBoneData*>(movementBoneDataDic.objectForKey(boneName));
}

NS_CC_EXT_END
