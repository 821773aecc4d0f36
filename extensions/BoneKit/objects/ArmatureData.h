#ifndef LANTERN_EXTENSIONS_BONEKIT_OBJECTS_ARMATUREDATA_H
#define LANTERN_EXTENSIONS_BONEKIT_OBJECTS_ARMATUREDATA_H

#include <string>
#include <utility>
#include <vector>

#include "extensions/BoneKit/objects/AnimationData.h"
#include "extensions/BoneKit/objects/BoneData.h"
#include "extensions/BoneKit/objects/SkinData.h"

namespace boneKit {

class ArmatureData
{
public:
    std::string name;
    /** Owned; once read, sorted by depth (parents before children). */
    std::vector<BoneData*> boneDataList;
    /** Owned, in document order; the first is the default skin. */
    std::vector<SkinData*> skinDataList;
    /** Owned, in document order. */
    std::vector<AnimationData*> animationDataList;  // owning

    ArmatureData() {}
    virtual ~ArmatureData();
    void dispose();

    void addBoneData(BoneData* boneData) { boneDataList.push_back(boneData); }
    void addSkinData(SkinData* skinData) { skinDataList.push_back(skinData); }
    void addAnimationData(AnimationData* animationData)
    {
        animationDataList.push_back(animationData);
        animationData->owner = this;
    }

    /** The first bone of the name, or null. */
    BoneData* getBoneData(const std::string& boneName) const;
    /** An empty name gives the default (first) skin; otherwise the first skin of the name.
     *  Null when there is none. */
    SkinData* getSkinData(const std::string& skinName) const;

    /** Orders the bones by depth, parents first. Bones whose parents form a cycle become
     *  roots (their parent is cleared), and the armature is logged once. */
    void sortBoneDataList();
    /** Orders (depth, bone) pairs by depth alone. */
    static bool sortBone(const std::pair<int, BoneData*>& a, const std::pair<int, BoneData*>& b);

    ArmatureData(const ArmatureData&) = delete;
    ArmatureData& operator=(const ArmatureData&) = delete;

private:
    /** Clears the parent of every bone on a parent cycle; returns how many there were. */
    size_t breakParentCycles();
};

}  // namespace boneKit

#endif
