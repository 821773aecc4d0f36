#include "extensions/BoneKit/objects/SkeletonData.h"

namespace boneKit {

SkeletonData::~SkeletonData()
{
    dispose();
}

void SkeletonData::dispose()
{
    for (ArmatureData* armatureData : armatureDataList)
    {
        armatureData->dispose();
        delete armatureData;
    }
    armatureDataList.clear();
    subTexturePivots.clear();
}

ArmatureData* SkeletonData::getArmatureData(const std::string& armatureName) const
{
    for (ArmatureData* armatureData : armatureDataList)
    {
        if (armatureData->name == armatureName)
        {
            return armatureData;
        }
    }
    return nullptr;
}

Point SkeletonData::addSubTexturePivot(float x, float y, const std::string& pivotName)
{
    Point& pivot = subTexturePivots[pivotName];
    pivot.x = x;
    pivot.y = y;
    return pivot;
}

Point* SkeletonData::getSubTexturePivot(const std::string& pivotName)
{
    auto found = subTexturePivots.find(pivotName);
    return found == subTexturePivots.end() ? nullptr : &found->second;
}

}  // namespace boneKit
