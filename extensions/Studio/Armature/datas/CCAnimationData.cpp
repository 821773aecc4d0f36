/*
 * Stores movements by name and keeps a separate list of the names in order of addition.
 */
#include "extensions/Studio/Armature/datas/CCAnimationData.h"

NS_CC_EXT_BEGIN

CCAnimationData* CCAnimationData::create()
{
    CCAnimationData* pData = new CCAnimationData();
    pData->autorelease();
    return pData;
}

CCAnimationData::CCAnimationData()
{
}

CCAnimationData::~CCAnimationData()
{
}

void CCAnimationData::addMovement(CCMovementData* movData)
{
    movementDataDic.setObject(movData, movData->name);
    // Adding a name twice lists it twice while the dictionary keeps one entry, so the list can be
    // longer than getMovementCount.
    movementNames.push_back(movData->name);
}

CCMovementData* CCAnimationData::getMovement(const std::string& movementName)
{
    return static_cast<CCMovementData*>(movementDataDic.objectForKey(movementName));
}

int CCAnimationData::getMovementCount()
{
    return static_cast<int>(movementDataDic.count());
}

NS_CC_EXT_END
