#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_SKELETONDATA_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_SKELETONDATA_H

#include <map>
#include <string>
#include <vector>

#include "extensions/BoneKit/objects/ArmatureData.h"
#include "extensions/BoneKit/objects/Point.h"

namespace boneKit {

/** Everything one skeleton document describes. */
class SkeletonData
{
public:
    std::string name;
    /** Display name to pivot. */
    std::map<std::string, Point> subTexturePivots;
    /** Owned, in document order. */
    std::vector<ArmatureData*> armatureDataList;

    SkeletonData() {}
    virtual ~SkeletonData();
    void dispose();

    void addArmatureData(ArmatureData* armatureData) { armatureDataList.push_back(armatureData); }
    /** The first armature of the name, or null. */
    ArmatureData* getArmatureData(const std::string& armatureName) const;
    /** Sets the pivot stored under the name and returns a copy of it. */
    Point addSubTexturePivot(float x, float y, const std::string& pivotName);
    /** The pivot stored under the name, or null. */
    Point* getSubTexturePivot(const std::string& pivotName);

    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;
};

}  // namespace boneKit

#endif
