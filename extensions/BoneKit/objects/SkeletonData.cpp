/*
 * Frees a skeleton's armatures and looks up armatures and pivots by name.
 */
#include "extensions/BoneKit/objects/SkeletonData.h"

#include "extensions/BoneKit/utils/DBDataLists.h"

namespace boneKit {

SkeletonData::~SkeletonData()
{
    dispose();
}

void SkeletonData::dispose()
{
    disposeEach(armatureDataList);
    subTexturePivots.clear();
}

ArmatureData* SkeletonData::getArmatureData(const std::string& armatureName) const
{
    return findNamed(armatureDataList, armatureName);
}

Point SkeletonData::addSubTexturePivot(float x, float y, const std::string& pivotName)
{
    // operator[] creates a missing entry, so a repeated name overwrites the earlier pivot instead
    // of adding a second.
    Point& pivot = subTexturePivots[pivotName];
    pivot.x = x;
    pivot.y = y;
    return pivot;
}

Point* SkeletonData::getSubTexturePivot(const std::string& pivotName)
{
    auto found = subTexturePivots.find(pivotName);
    // Points into the map, so it dies with dispose().
    return found == subTexturePivots.end() ? nullptr : &found->second;
}

}  // namespace boneKit
