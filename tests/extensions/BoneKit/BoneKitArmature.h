/*
 * Turns parsed skeleton data into an armature that can be played in a test, with recording objects
 * standing in for the rendering layer. Assembly goes from the armature data to bones, clips, slots
 * and a first update pass, and then hands the armature to the caller. Each slot made here talks to
 * its own bridge, which keeps the last values it was given and appends text entries to a log the
 * caller supplies. That log must outlive the bridges, since they hold only a pointer to it.
 */
#ifndef LANTERN_TESTS_EXTENSIONS_BONEKIT_BONEKITARMATURE_H
#define LANTERN_TESTS_EXTENSIONS_BONEKIT_BONEKITARMATURE_H

#include <memory>
#include <string>
#include <vector>

#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/IDisplayBridge.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/Object.h"
#include "extensions/BoneKit/objects/SkeletonData.h"

namespace boneKit {
namespace test {

/** A display object that only has a name. */
class TestDisplay : public Object
{
public:
    explicit TestDisplay(const std::string& displayName = "") : name(displayName) {}
    std::string name;
};

/** Writes every call it receives, with its main argument, into a shared log. */
class RecordingBridge : public IDisplayBridge
{
public:
    explicit RecordingBridge(std::vector<std::string>* callLog = nullptr) : log(callLog) {}

    // Borrowed, and may be null: calls then still update the fields below but leave no text.
    std::vector<std::string>* log;
    Object* display = nullptr;
    bool visible = true;
    Matrix matrix;
    // Offsets come first and multipliers second, in the argument order of updateColor, so color[4]
    // is the alpha multiplier. The initial values change no colour.
    float color[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    std::string blendMode;
    int colorCalls = 0;

    bool getVisible() override { return visible; }
    void setVisible(bool value) override
    {
        visible = value;
        record(value ? "setVisible true" : "setVisible false");
    }
    Object* getDisplay() override { return display; }
    void setDisplay(Object* value) override
    {
        display = value;
        record("setDisplay " + nameOf(value));
    }
    void dispose() override { record("dispose"); }
    // Stored without a log entry, so transform updates don't appear in the logs that tests
    // compare.
    void updateTransform(Matrix& m, DBTransform&) override { matrix = m; }
    // Counted instead of logged; a test reads colorCalls to see how often a colour got through.
    void updateColor(float aO, float rO, float gO, float bO, float aM, float rM, float gM, float bM) override
    {
        const float values[8] = {aO, rO, gO, bO, aM, rM, gM, bM};
        for (int i = 0; i < 8; ++i)
        {
            color[i] = values[i];
        }
        ++colorCalls;
    }
    void updateBlendMode(const std::string& value) override
    {
        blendMode = value;
        record("updateBlendMode " + value);
    }
    void addDisplay(Object*, int zIndex) override { record("addDisplay " + std::to_string(zIndex)); }
    void removeDisplay() override { record("removeDisplay"); }

private:
    static std::string nameOf(Object* value)
    {
        if (!value)
        {
            return "null";
        }
        TestDisplay* shown = dynamic_cast<TestDisplay*>(value);
        return shown ? shown->name : "?";
    }
    void record(const std::string& entry)
    {
        if (log)
        {
            log->push_back(entry);
        }
    }
};

/** Builds a playable armature from parsed data the way the factory does: bones parents first,
 *  the clips, then one slot per slot data of the default skin with a recording bridge and one
 *  TestDisplay per display, named like its display data. */
inline std::unique_ptr<Armature> assembleArmature(SkeletonData& skeleton, const std::string& armatureName = "a",
                                                  std::vector<std::string>* bridgeLog = nullptr)
{
    ArmatureData* data = skeleton.getArmatureData(armatureName);
    if (!data)
    {
        return nullptr;
    }
    std::unique_ptr<Armature> armature(new Armature(new TestDisplay("armature")));
    armature->name = data->name;
    // addBone looks the parent up by name, so a parent has to be in the armature before its
    // children.
    data->sortBoneDataList();
    for (BoneData* boneData : data->boneDataList)
    {
        Bone* bone = new Bone();
        bone->name = boneData->name;
        bone->origin = boneData->transform;
        bone->scaleMode = boneData->scaleMode;
        bone->fixedRotation = boneData->fixedRotation;
        armature->addBone(bone, boneData->parent);
    }
    armature->getAnimation()->setAnimationDataList(data->animationDataList);
    // If the skin isn't found, the armature keeps its bones and clips but gets no slots.
    if (SkinData* skin = data->getSkinData(""))
    {
        for (SlotData* slotData : skin->slotDataList)
        {
            Bone* bone = armature->getBone(slotData->parent);
            // A slot whose parent bone is unknown is left out before a bridge or display is made
            // for it.
            if (!bone)
            {
                continue;
            }
            Slot* slot = new Slot(new RecordingBridge(bridgeLog));
            slot->name = slotData->name;
            slot->setBlendMode(slotData->blendMode);
            slot->dataZOrder = slotData->zOrder;
            slot->displayData = slotData->displayDataList;
            std::vector<Object*> displays;
            for (DisplayData* displayData : slotData->displayDataList)
            {
                displays.push_back(new TestDisplay(displayData->name));
            }
            // The list has to be in place before changeDisplay(0) can pick an entry from it.
            slot->setDisplayList(displays);
            slot->changeDisplay(0);
            bone->addChild(slot);
        }
    }
    // memberBones holds the deepest bones first, so walking from the end updates parents before
    // children. The test compares i before lowering it: with 2 bones i runs 1, 0, and with none
    // the body never runs.
    for (size_t i = armature->memberBones.size(); i-- > 0;)
    {
        armature->memberBones[i]->update();
    }
    // Slots follow the bones because a slot's position is worked out from its bone's.
    for (size_t i = armature->memberSlots.size(); i-- > 0;)
    {
        armature->memberSlots[i]->update();
    }
    armature->updateSlotsZOrder();
    return armature;
}

}  // namespace test
}  // namespace boneKit

#endif
