#include "extensions/BoneKit/objects/ArmatureData.h"

#include <algorithm>
#include <map>

#include "extensions/BoneKit/utils/DBDataLists.h"
#include "platform/CCCommon.h"

namespace boneKit {

ArmatureData::~ArmatureData()
{
    dispose();
}

void ArmatureData::dispose()
{
    disposeEach(boneDataList);
    disposeEach(skinDataList);
    disposeEach(animationDataList);
}

BoneData* ArmatureData::getBoneData(const std::string& boneName) const
{
    return findNamed(boneDataList, boneName);
}

SkinData* ArmatureData::getSkinData(const std::string& skinName) const
{
    if (skinName.empty())
    {
        return skinDataList.empty() ? nullptr : skinDataList.front();
    }
    return findNamed(skinDataList, skinName);
}

bool ArmatureData::sortBone(const std::pair<int, BoneData*>& a, const std::pair<int, BoneData*>& b)
{
    return a.first < b.first;
}

namespace {

/** The parent of each bone as getBoneData finds it (the first bone of the name), or null. */
std::map<const BoneData*, BoneData*> parentsOf(const std::vector<BoneData*>& bones)
{
    std::map<std::string, BoneData*> byName;
    for (BoneData* boneData : bones)
    {
        byName.emplace(boneData->name, boneData);
    }
    std::map<const BoneData*, BoneData*> parents;
    for (BoneData* boneData : bones)
    {
        auto found = boneData->parent.empty() ? byName.end() : byName.find(boneData->parent);
        parents[boneData] = found == byName.end() ? nullptr : found->second;
    }
    return parents;
}

}  // namespace

size_t ArmatureData::breakParentCycles()
{
    const std::map<const BoneData*, BoneData*> parents = parentsOf(boneDataList);
    // 0: not seen, 1: on the walk being made, 2: done.
    std::map<const BoneData*, int> state;
    std::vector<BoneData*> onCycle;
    for (BoneData* start : boneDataList)
    {
        std::vector<BoneData*> walk;
        BoneData* current = start;
        while (current && state[current] == 0)
        {
            state[current] = 1;
            walk.push_back(current);
            current = parents.at(current);
        }
        if (current && state[current] == 1)
        {
            // The walk came back to one of its own bones: from there on it is a cycle.
            auto first = std::find(walk.begin(), walk.end(), current);
            onCycle.insert(onCycle.end(), first, walk.end());
        }
        for (BoneData* boneData : walk)
        {
            state[boneData] = 2;
        }
    }
    for (BoneData* boneData : onCycle)
    {
        boneData->parent.clear();
        boneData->transform = boneData->global;
    }
    return onCycle.size();
}

void ArmatureData::sortBoneDataList()
{
    if (boneDataList.empty())
    {
        return;
    }
    const size_t cycleBones = breakParentCycles();
    if (cycleBones > 0)
    {
        lantern::CCLog("lantern: BoneKit: the bone parents of armature \"%s\" form a cycle; its %zu bones on it become roots",
                       name.c_str(), cycleBones);
    }
    // Depth: the steps up the parent names until a root; a parent name that matches no bone
    // counts as one step. With the cycles broken every walk ends.
    const std::map<const BoneData*, BoneData*> parents = parentsOf(boneDataList);
    std::map<const BoneData*, int> depths;
    std::vector<std::pair<int, BoneData*>> sorted;
    sorted.reserve(boneDataList.size());
    for (BoneData* boneData : boneDataList)
    {
        std::vector<const BoneData*> walk;
        const BoneData* current = boneData;
        int depth = 0;
        while (current)
        {
            auto known = depths.find(current);
            if (known != depths.end())
            {
                depth = known->second;
                break;
            }
            walk.push_back(current);
            if (current->parent.empty())
            {
                depth = -1;
                break;
            }
            current = parents.at(current);
        }
        // walk holds the bones from this one up; the last has depth + 1 (or 0 as a root).
        for (auto it = walk.rbegin(); it != walk.rend(); ++it)
        {
            depth++;
            depths[*it] = depth;
        }
        sorted.emplace_back(depths[boneData], boneData);
    }
    std::stable_sort(sorted.begin(), sorted.end(), sortBone);
    for (size_t i = 0; i < sorted.size(); i++)
    {
        boneDataList[i] = sorted[i].second;
    }
}

}  // namespace boneKit
