/*
 * Holds skeleton data and texture atlases in two maps of shared pointers and turns them into
 * armatures. A build looks up the skeleton, creates the bones, picks the animation list, then
 * fills the slots with displays, calling itself for displays that are armatures. The concrete
 * armatures, slots and displays come from virtual generate methods, which a derived factory
 * overrides. The stack of names and the armature counter are shared by a whole nested build, so
 * one factory must not run builds on two threads at once.
 */
#include "extensions/BoneKit/factories/BaseFactory.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ITextureAtlas.h"
#include "extensions/BoneKit/objects/SkeletonData.h"
#include "extensions/BoneKit/utils/DBNaN.h"
#include "platform/CCCommon.h"

namespace boneKit {

namespace {

/** Disposes and deletes an entry once its last user lets go, unless the factory gave the
 *  entry up with dispose(false). */
template <typename T>
struct EntryDeleter
{
    // Kept in the deleter that all shares of an entry have in common, so clearing it also binds
    // the shares held by armatures.
    bool owned = true;
    void operator()(T* entry) const
    {
        if (owned)
        {
            entry->dispose();
            delete entry;
        }
    }
};

/** The entry already held for this object under any name, so one object is never owned by
 *  two separate counts. */
template <typename T>
std::shared_ptr<T> adopt(const std::map<std::string, std::shared_ptr<T>>& map, T* object)
{
    // A second shared_ptr made from the raw pointer would keep its own count and delete the object
    // twice. One skeleton registered as "a" and then as "b" has a single count, so removing "a"
    // leaves "b" valid.
    for (const auto& entry : map)
    {
        if (entry.second.get() == object)
        {
            return entry.second;
        }
    }
    return std::shared_ptr<T>(object, EntryDeleter<T>());
}

/** Registers the object under the key, replacing (and letting go of) an earlier entry. */
template <typename T>
void store(std::map<std::string, std::shared_ptr<T>>& map, T* object, const std::string& key)
{
    // Checked before anything is stored, so after the throw the object still belongs to the
    // caller.
    if (key.empty())
    {
        throw std::invalid_argument("Unnamed data!");
    }
    map[key] = adopt(map, object);
}

// Empties the map. Without disposal it first switches off each entry's deleter, because clearing
// would delete the objects that have no other user. An object still used by an armature is then
// not deleted when that armature goes either, so whoever holds the raw pointer has to free it.
template <typename T>
void giveUp(std::map<std::string, std::shared_ptr<T>>& map, bool disposeData)
{
    if (!disposeData)
    {
        for (auto& entry : map)
        {
            if (EntryDeleter<T>* deleter = std::get_deleter<EntryDeleter<T>>(entry.second))
            {
                deleter->owned = false;
            }
        }
    }
    map.clear();
}

}  // namespace

BaseFactory::BaseFactory()
{
    lantern::CCLogDebug("BaseFactory");
}

BaseFactory::~BaseFactory()
{
    lantern::CCLogDebug("~BaseFactory");
    // Qualified because the derived part is already destroyed here; an override of dispose is not
    // reached.
    BaseFactory::dispose(true);
}

void BaseFactory::dispose(bool disposeData)
{
    giveUp(skeletonDataMap, disposeData);
    giveUp(textureAtlasMap, disposeData);
    currentSkeletonName.clear();
    currentAtlasName.clear();
}

// The generate methods here are empty defaults. During a build a null armature ends that build
// with null, a null slot is left out, and a null display leaves its place in the list empty.
ITextureAtlas* BaseFactory::generateTextureAtlas(Object*, TextureAtlasData*)
{
    return nullptr;
}

Armature* BaseFactory::generateArmature()
{
    return nullptr;
}

Slot* BaseFactory::generateSlot()
{
    return nullptr;
}

Object* BaseFactory::generateDisplay(ITextureAtlas*, const std::string&, float, float)
{
    return nullptr;
}

bool BaseFactory::existSkeletonDataInDic(const std::string& name) const
{
    return skeletonDataMap.count(name) != 0;
}

bool BaseFactory::existTextureDataInDic(const std::string& name) const
{
    return textureAtlasMap.count(name) != 0;
}

void BaseFactory::addSkeletonData(SkeletonData* data, const std::string& name)
{
    if (!data)
    {
        throw std::invalid_argument("data is null");
    }
    store(skeletonDataMap, data, name.empty() ? data->name : name);
}

void BaseFactory::removeSkeletonData(const std::string& name)
{
    skeletonDataMap.erase(name);
}

// The pointer is borrowed: it is valid only while the map or an armature holds a share, so don't
// keep it past a removal or replacement.
SkeletonData* BaseFactory::getSkeletonData(const std::string& name) const
{
    const auto found = skeletonDataMap.find(name);
    return found == skeletonDataMap.end() ? nullptr : found->second.get();
}

void BaseFactory::addTextureAtlas(ITextureAtlas* textureAtlas, const std::string& name)
{
    if (!textureAtlas)
    {
        throw std::invalid_argument("textureAtlas is null");
    }
    store(textureAtlasMap, textureAtlas, name.empty() ? textureAtlas->getName() : name);
}

void BaseFactory::removeTextureAtlas(const std::string& name)
{
    textureAtlasMap.erase(name);
}

ITextureAtlas* BaseFactory::getTextureAtlas(const std::string& name) const
{
    const auto found = textureAtlasMap.find(name);
    return found == textureAtlasMap.end() ? nullptr : found->second.get();
}

Armature* BaseFactory::buildArmature(const std::string& armatureName, const std::string& animationName,
                                     const std::string& skeletonName, const std::string& textureAtlasName,
                                     const std::string& skinName)
{
    // Nested builds pass the outer names on, so the current names are the same afterwards.
    if (_building.empty())
    {
        // Only the outermost call resets these. A build started from within another, say by a
        // generateDisplay override, finds _building filled and counts towards the same limit.
        _builtCount = 0;
        _builtCountReported = false;
    }
    return buildNested(armatureName, animationName, skeletonName, textureAtlasName, skinName);
}

Armature* BaseFactory::buildNested(const std::string& armatureName, const std::string& animationName,
                                   const std::string& skeletonName, const std::string& textureAtlasName,
                                   const std::string& skinName)
{
    const auto skeletonEntry = skeletonName.empty() ? skeletonDataMap.end() : skeletonDataMap.find(skeletonName);
    if (skeletonEntry == skeletonDataMap.end())
    {
        return nullptr;
    }
    // This share keeps the skeleton alive during the build even if its entry is removed from the
    // map meanwhile.
    const std::shared_ptr<SkeletonData> skeleton = skeletonEntry->second;
    ArmatureData* armatureData = skeleton->getArmatureData(armatureName);
    if (!armatureData)
    {
        return nullptr;
    }
    currentSkeletonName = skeletonName;
    // Without an atlas name, the atlas registered under the skeleton's name is used. If there is
    // none, the build goes on and generateDisplay receives a null atlas.
    currentAtlasName = textureAtlasName.empty() ? skeletonName : textureAtlasName;

    Armature* armature = generateArmature();
    if (!armature)
    {
        return nullptr;
    }
    ++_builtCount;
    armature->name = armatureName;
    armature->sharedData.push_back(skeleton);
    const auto atlasEntry = textureAtlasMap.find(currentAtlasName);
    std::shared_ptr<ITextureAtlas> atlas;
    if (atlasEntry != textureAtlasMap.end())
    {
        atlas = atlasEntry->second;
        armature->sharedData.push_back(atlas);
    }

    // The bones by name, the first of each name (the shallowest: parents come first in the
    // list), and sorted by depth once they are all in.
    std::unordered_map<std::string, Bone*> bonesByName;
    armature->boneSortDeferred = true;
    for (BoneData* boneData : armatureData->boneDataList)
    {
        Bone* bone = new Bone();
        bone->name = boneData->name;
        bone->fixedRotation = boneData->fixedRotation;
        bone->scaleMode = boneData->scaleMode;
        bone->origin = boneData->transform;
        // A parent is found only if this loop has already created it, so the list must hold
        // parents before their children, as ArmatureData::sortBoneDataList arranges. A bone whose
        // parent is unnamed or not found is attached to the armature itself.
        const auto parent = boneData->parent.empty() ? bonesByName.end() : bonesByName.find(boneData->parent);
        if (parent != bonesByName.end())
        {
            parent->second->addChild(bone);
        }
        else
        {
            bone->setArmature(armature);
        }
        bonesByName.emplace(bone->name, bone);
    }
    armature->boneSortDeferred = false;
    armature->sortBoneList();

    ArmatureData* animationArmatureData = nullptr;
    SkinData* animationSkinData = nullptr;
    // A different name borrows the clips of another armature in the same skeleton: "a" built with
    // animation "b" gets b's list. If "b" is unknown, "a" keeps its own clips.
    if (!animationName.empty() && animationName != armatureName)
    {
        animationArmatureData = skeleton->getArmatureData(animationName);
        if (animationArmatureData)
        {
            animationSkinData = animationArmatureData->getSkinData("");
        }
    }
    armature->getAnimation()->setAnimationDataList(animationArmatureData ? animationArmatureData->animationDataList
                                                                         : armatureData->animationDataList);

    // The name stays on the stack while the slots are filled, so nested builds can recognise a
    // loop and measure their depth.
    _building.push_back(armatureName);
    if (SkinData* skinData = armatureData->getSkinData(skinName))
    {
        for (SlotData* slotData : skinData->slotDataList)
        {
            const auto parent = bonesByName.find(slotData->parent);
            if (parent == bonesByName.end())
            {
                continue;
            }
            Bone* bone = parent->second;
            Slot* slot = generateSlot();
            if (!slot)
            {
                continue;
            }
            slot->name = slotData->name;
            slot->setBlendMode(slotData->blendMode);
            slot->dataZOrder = slotData->zOrder;
            slot->displayData = slotData->displayDataList;

            std::vector<Object*> displays(slotData->displayDataList.size(), nullptr);
            // Counts down safely with an unsigned index: three displays give 2, 1, 0, and an empty
            // list ends at the first test.
            for (size_t i = displays.size(); i-- > 0;)
            {
                DisplayData* displayData = slotData->displayDataList[i];
                if (displayData->type == DisplayData::ARMATURE)
                {
                    // Searching the whole stack catches indirect loops too: if "a" shows "b" and
                    // "b" shows "a", the stack is a, b when "a" comes up again.
                    if (std::find(_building.begin(), _building.end(), displayData->name) != _building.end())
                    {
                        lantern::CCLog("BoneKit: armature \"%s\" shows itself through \"%s\"; that display stays empty",
                              armatureName.c_str(), displayData->name.c_str());
                        continue;
                    }
                    // The stack includes the armature being filled, so the outermost is level 1
                    // and an armature on level 32 gets no nested ones.
                    if (_building.size() >= MAX_BUILD_DEPTH)
                    {
                        lantern::CCLog("BoneKit: armature \"%s\" is nested %zu levels deep; its display \"%s\" stays empty",
                              armatureName.c_str(), _building.size(), displayData->name.c_str());
                        continue;
                    }
                    // The depth limit alone does not bound the work: if each armature showed two
                    // others, 32 levels would need over four billion armatures.
                    if (_builtCount >= MAX_BUILT_ARMATURES)
                    {
                        if (!_builtCountReported)
                        {
                            lantern::CCLog("BoneKit: the build of \"%s\" has made %zu armatures; the nested armature "
                                           "displays past them stay empty",
                                           _building.front().c_str(), _builtCount);
                            _builtCountReported = true;
                        }
                        continue;
                    }
                    // The nested armature borrows clips in the same way. The display at the same
                    // index in the animation armature's slot of the same name tells which armature
                    // to take them from; without such a display the name stays empty and the
                    // nested armature uses its own clips.
                    std::string childAnimation;
                    if (animationSkinData)
                    {
                        SlotData* animationSlot = animationSkinData->getSlotData(slotData->name);
                        if (animationSlot && i < animationSlot->displayDataList.size())
                        {
                            childAnimation = animationSlot->displayDataList[i]->name;
                        }
                    }
                    // The empty skin name selects the nested armature's first skin.
                    displays[i] = buildNested(displayData->name, childAnimation, currentSkeletonName,
                                              currentAtlasName, "");
                }
                else
                {
                    displays[i] = generateDisplay(atlas.get(), displayData->name, displayData->pivot.x,
                                                  displayData->pivot.y);
                }
            }
            // Displays that were skipped remain null in their places, so the indexes still match
            // displayData.
            slot->setDisplayList(displays);
            slot->changeDisplay(0);
            bone->addChild(slot);
        }
    }
    _building.pop_back();

    // Nested armatures have already had this first update, in their own buildNested call.
    for (size_t i = armature->memberBones.size(); i-- > 0;)
    {
        armature->memberBones[i]->update();
    }
    for (size_t i = armature->memberSlots.size(); i-- > 0;)
    {
        armature->memberSlots[i]->update();
    }
    armature->updateSlotsZOrder();
    return armature;
}

Object* BaseFactory::getTextureDisplay(const std::string& textureName, const std::string& textureAtlasName,
                                       float pivotX, float pivotY)
{
    ITextureAtlas* atlas = textureAtlasName.empty() ? nullptr : getTextureAtlas(textureAtlasName);
    if (!atlas)
    {
        return nullptr;
    }
    // One NaN is enough to replace both values by the stored pivot. With 5 and NaN passed and (10,
    // 20) stored, the result is (10, 20); with nothing stored it is (5, 0).
    if (isNaN(pivotX) || isNaN(pivotY))
    {
        if (SkeletonData* skeleton = getSkeletonData(textureAtlasName))
        {
            if (Point* pivot = skeleton->getSubTexturePivot(textureName))
            {
                pivotX = pivot->x;
                pivotY = pivot->y;
            }
        }
        // A pivot nobody stored is the image's corner, not a NaN placement.
        pivotX = isNaN(pivotX) ? 0 : pivotX;
        pivotY = isNaN(pivotY) ? 0 : pivotY;
    }
    return generateDisplay(atlas, textureName, pivotX, pivotY);
}

}  // namespace boneKit
