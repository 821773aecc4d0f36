/*
 * Checks which calls a slot makes on its display bridge and how slots, bones and armatures own and
 * release one another. Most tests start from a small fixture whose log is cleared after setup, act
 * on its slot or bone, and then compare the bridge's records with the fields of the slot and the
 * armature. The bone tree test builds its bones directly and checks that refused calls leave the
 * tree as it was.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BoneKitArmature.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ObjectWeakRef.h"

using namespace boneKit;
using boneKit::test::RecordingBridge;
using boneKit::test::TestDisplay;

namespace {

/** An armature with one bone "b" carrying one slot that shows display 0 of its displays. */
struct SlotFixture
{
    // Declared before the armature and so destroyed after it, which lets a bridge still write
    // entries while the armature is torn down.
    std::vector<std::string> log;
    std::unique_ptr<Armature> armature;
    Slot* slot = nullptr;
    // Handed to the slot on construction. The slot clears its own pointer in dispose, so tests
    // shouldn't use this one after that.
    RecordingBridge* bridge = nullptr;

    // With 0 displays changeDisplay is skipped, which leaves the slot at index -1 and off stage,
    // the state of a slot that never showed anything.
    explicit SlotFixture(int displays)
    {
        armature.reset(new Armature(new TestDisplay("armature")));
        Bone* bone = new Bone();
        bone->name = "b";
        armature->addBone(bone, "");
        bridge = new RecordingBridge(&log);
        slot = new Slot(bridge);
        std::vector<Object*> list;
        for (int i = 0; i < displays; ++i)
        {
            list.push_back(new TestDisplay("d" + std::to_string(i)));
        }
        slot->setDisplayList(list);
        if (displays > 0)
        {
            slot->changeDisplay(0);
        }
        bone->addChild(slot);
        armature->updateSlotsZOrder();
        // Drops the entries made by the setup, so a test sees only the calls its own action
        // causes.
        log.clear();
    }
};

// One table row: the number of displays and the action, followed by the expected bridge log,
// currentIndex, onStage flag and the armature's slotOrderDirty.
struct SlotCase
{
    const char* name;
    int displays;
    std::function<void(SlotFixture&)> act;
    std::vector<std::string> log;
    int index;
    bool onStage;
    bool dirty;
};

/** Replaces the display list and deletes the entries it drops. */
void replaceList(SlotFixture& f, const std::vector<std::string>& names)
{
    // A copy, because setDisplayList replaces the slot's list. The old entries are deleted only
    // after the switch, when the slot no longer shows one of them.
    const std::vector<Object*> old = f.slot->displayList;
    std::vector<Object*> list;
    for (const std::string& name : names)
    {
        list.push_back(new TestDisplay(name));
    }
    f.slot->setDisplayList(list);
    for (Object* entry : old)
    {
        delete entry;
    }
}

}  // namespace

// Runs each row on a fresh fixture and compares the whole log, so an extra bridge call fails a row
// just as a missing one does.
TEST(SlotTest, DisplaySwitchingZOrderAndBlendMode)
{
    const std::vector<SlotCase> cases = {
        {"an index past the end shows the last display", 3, [](SlotFixture& f) { f.slot->changeDisplay(5); },
         {"setDisplay d2", "updateBlendMode normal"}, 2, true, false},
        {"a negative index hides and keeps the index", 3, [](SlotFixture& f) { f.slot->changeDisplay(-1); },
         {"removeDisplay"}, 0, false, false},
        {"hiding twice removes once", 3,
         [](SlotFixture& f) {
             // The second call finds the slot already off stage, so only one removeDisplay is
             // logged.
             f.slot->changeDisplay(-1);
             f.slot->changeDisplay(-1);
         },
         {"removeDisplay"}, 0, false, false},
        {"shown again at the same index is added back without a new display", 3,
         [](SlotFixture& f) {
             // Hiding leaves currentIndex at 0, so showing 0 again needs addDisplay but no
             // setDisplay. Going back on stage also marks the slot order dirty.
             f.slot->changeDisplay(-1);
             f.slot->changeDisplay(0);
         },
         {"removeDisplay", "addDisplay -1"}, 0, true, true},
        {"shown again at another index", 3,
         [](SlotFixture& f) {
             // Index 2 differs from the kept index 0, so the slot first returns to the stage and
             // then swaps its display, and the blend mode is sent again for the new one.
             f.slot->changeDisplay(-1);
             f.slot->changeDisplay(2);
         },
         {"removeDisplay", "addDisplay -1", "setDisplay d2", "updateBlendMode normal"}, 2, true, true},
        {"the current z order changes nothing", 3, [](SlotFixture& f) { f.slot->setZOrder(f.slot->getZOrder()); },
         {}, 0, true, false},
        {"a new z order asks for a re-sort", 3, [](SlotFixture& f) { f.slot->setZOrder(3); }, {}, 0, true, true},
        {"the current blend mode does nothing", 3, [](SlotFixture& f) { f.slot->setBlendMode("normal"); }, {}, 0,
         true, false},
        {"a new blend mode reaches the bridge", 3, [](SlotFixture& f) { f.slot->setBlendMode("add"); },
         {"updateBlendMode add"}, 0, true, false},
        {"a new list re-shows the current index", 3,
         [](SlotFixture& f) {
             // Moves to index 1 and clears the log first, so the expected "n1" shows that the
             // replacement kept the index and didn't fall back to 0.
             f.slot->changeDisplay(1);
             f.log.clear();
             replaceList(f, {"n0", "n1"});
         },
         {"setDisplay n1", "updateBlendMode normal"}, 1, true, false},
        {"a new list on a slot that never showed anything is only stored", 0,
         [](SlotFixture& f) { replaceList(f, {"n0"}); }, {}, -1, false, false},
        {"replacing the shown display (the slot deletes the one it drops)", 2,
         [](SlotFixture& f) { f.slot->setDisplayValue(new TestDisplay("x")); },
         {"setDisplay x", "updateBlendMode normal"}, 0, true, false},
    };
    for (const SlotCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SlotFixture f(c.displays);
        // Reset here so that a dirty flag at the end can only come from the row's action.
        f.armature->slotOrderDirty = false;
        c.act(f);
        EXPECT_EQ(c.log, f.log);
        EXPECT_EQ(c.index, f.slot->currentIndex);
        EXPECT_EQ(c.onStage, f.slot->onStage);
        EXPECT_EQ(c.dirty, f.armature->slotOrderDirty);
    }
}

TEST(SlotTest, AnEntryHasOneOwner)
{
    // Two fixtures give entries that belong to different slots and armatures.
    SlotFixture f(2);
    SlotFixture g(1);
    // Each would be deleted twice, or by an owner it was taken from.
    const std::vector<std::pair<const char*, Object*>> owned = {
        {"another slot's entry", g.slot->displayList[0]},
        {"this slot's entry at another index", f.slot->displayList[1]},
        {"an armature's display", g.armature->getDisplay()},
    };
    for (const auto& c : owned)
    {
        SCOPED_TRACE(c.first);
        EXPECT_THROW(f.slot->setDisplayValue(c.second), std::invalid_argument);
        // A refused call must leave the shown entry in place, still owned by this slot.
        EXPECT_EQ(f.slot->displayList[0]->owner, f.slot);
    }
    // The armature's constructor applies the same rule: a display that a slot lists can't become
    // an armature's display.
    EXPECT_THROW(Armature(f.slot->displayList[1]), std::invalid_argument);
    Armature* child = new Armature(new TestDisplay("c"));
    // The child takes the place of the shown entry at index 0 and gets this slot as its owner,
    // which is why the other slot is refused below.
    f.slot->setChildArmature(child);
    EXPECT_EQ(child->owner, f.slot);
    EXPECT_THROW(g.slot->setChildArmature(child), std::invalid_argument);
    f.slot->setChildArmature(child);  // the same entry again changes nothing
    EXPECT_EQ(child, f.slot->getChildArmature());
}

// A null child armature empties the shown entry: the bridge shows nothing and the slot deletes
// what it dropped, unless another index still lists it.
TEST(SlotTest, ANullChildArmatureEmptiesTheEntryAndDeletesWhatItDropped)
{
    const struct
    {
        const char* name;
        // Prepares the slot and returns the entry it shows; stays tells whether that entry must
        // still exist after the null call.
        std::function<Object*(SlotFixture&)> shown;
        bool stays;
    } cases[] = {
        {"a display", [](SlotFixture& f) { return f.slot->displayList[0]; }, false},
        {"a child armature",
         [](SlotFixture& f) {
             Armature* child = new Armature(new TestDisplay("c"));
             f.slot->setChildArmature(child);
             return child;
         },
         false},
        {"an entry another index lists",
         [](SlotFixture& f) {
             // Turns the list {d0, d1} into {d1, d1} with d1 shown. The list no longer holds d0,
             // so it is deleted by hand; d1 survives the null call because index 1 still lists it.
             Object* first = f.slot->displayList[0];
             Object* second = f.slot->displayList[1];
             f.slot->displayList[0] = second;
             f.slot->setDisplay(second);
             delete first;
             return second;
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SlotFixture f(2);
        // The weak reference reads null once its object is deleted, so the test can ask about the
        // entry's life without touching freed memory.
        ObjectWeakRef<Object> shown = c.shown(f);
        f.slot->setChildArmature(nullptr);
        EXPECT_EQ(nullptr, f.slot->displayList[0]);
        EXPECT_EQ(nullptr, f.bridge->display);
        EXPECT_EQ(nullptr, f.slot->getDisplay());
        EXPECT_EQ(c.stays, shown.get() != nullptr);
    }
}

TEST(SlotTest, ZOrderIsTheSumOfItsPartsAndDisposeRunsOnce)
{
    SlotFixture f(2);
    f.slot->dataZOrder = 1;
    f.slot->frameZOrder = 2;
    // Only the user part is adjusted to reach the requested total: 10 - 1 - 2 = 7.
    f.slot->setZOrder(10);
    EXPECT_FLOAT_EQ(7, f.slot->userZOrder);
    EXPECT_FLOAT_EQ(10, f.slot->getZOrder());

    f.slot->dispose();
    // The second call meets a slot whose bridge is already null and whose list is already empty.
    f.slot->dispose();
    EXPECT_EQ(nullptr, f.slot->bridge);
    EXPECT_TRUE(f.slot->displayList.empty());
}

TEST(SlotTest, TheTweenPivotMovesTheDisplayThroughTheBoneMatrix)
{
    SlotFixture f(1);
    Bone* bone = f.armature->getBone("b");
    bone->origin.x = 10;
    bone->origin.scaleX = bone->origin.scaleY = 2;
    f.slot->origin.x = 5;
    // The origins were written straight into fields, so the armature is told to recompute before
    // the advance by 0.
    f.armature->invalidUpdate();
    f.armature->advanceTime(0);
    // Bone x 10 plus slot x 5 times the bone's scale 2 gives 20.
    EXPECT_FLOAT_EQ(20, f.bridge->matrix.tx) << "a slot inherits its bone's scale; no pivot, no shift";
    EXPECT_FLOAT_EQ(0, f.bridge->matrix.ty);

    // The pivot (1, 3) goes through the bone's scale 2 and shifts the matrix by (2, 6), so tx goes
    // from 20 to 22 and ty from 0 to 6.
    bone->tweenPivot = Point(1, 3);
    f.slot->update();
    EXPECT_FLOAT_EQ(22, f.bridge->matrix.tx);
    EXPECT_FLOAT_EQ(6, f.bridge->matrix.ty);
    EXPECT_FLOAT_EQ(20, f.slot->global.x) << "the pivot moves the matrix only";
}

TEST(BoneTest, TreeOperationsRefuseCyclesAndTrackTheFirstSlot)
{
    Armature armature(new TestDisplay());
    Bone* root = new Bone();
    Bone* child = new Bone();
    Bone* grandchild = new Bone();
    Bone* other = new Bone();
    armature.addBone(root, "");
    armature.addBone(other, "");
    root->name = "root";
    root->addChild(child);
    child->addChild(grandchild);

    EXPECT_FALSE(root->contains(root));
    EXPECT_TRUE(root->contains(grandchild));
    EXPECT_FALSE(root->contains(other));
    // root is an ancestor of grandchild, so this link would close a loop in the tree.
    EXPECT_THROW(grandchild->addChild(root), std::invalid_argument);
    EXPECT_THROW(root->addChild(root), std::invalid_argument);
    EXPECT_THROW(root->addChild(nullptr), std::invalid_argument);
    EXPECT_THROW(root->removeChild(other), std::invalid_argument);
    // Lives on the stack, so the armature must refuse it without keeping the pointer.
    Bone loose;
    EXPECT_THROW(armature.addChild(&loose, "missing"), std::invalid_argument);
    EXPECT_EQ(root, child->parent) << "a refused call changes nothing";

    // Only root and other were added to the armature directly; child and grandchild joined it
    // through their parent.
    ASSERT_EQ(4u, armature.memberBones.size());
    EXPECT_EQ(grandchild, armature.memberBones.front()) << "deepest first";

    Slot* first = new Slot(new RecordingBridge());
    Slot* second = new Slot(new RecordingBridge());
    child->addChild(first);
    child->addChild(second);
    EXPECT_EQ(first, child->slot);
    other->addChild(first);
    EXPECT_EQ(other, first->parent) << "a slot with another parent moves";
    EXPECT_EQ(nullptr, child->slot) << "the second slot does not take the place";
}

TEST(BoneTest, ColourReachesTheSlotOnceMoreToResetIt)
{
    SlotFixture f(1);
    Bone* bone = f.armature->getBone("b");
    // The flag is true here, so the colour goes through. The next call, with false, goes through
    // once to restore the neutral colour, and the third is dropped, which makes 2 calls.
    bone->updateColor(0, 0, 0, 0, 0.5f, 1, 1, 1, true);
    bone->updateColor(0, 0, 0, 0, 1, 1, 1, 1, false);
    bone->updateColor(0, 0, 0, 0, 1, 1, 1, 1, false);
    EXPECT_EQ(2, f.bridge->colorCalls);
    EXPECT_FLOAT_EQ(1, f.bridge->color[4]);

    Bone lone;
    lone.setDisplay(nullptr);
    lone.updateColor(0, 0, 0, 0, 0.5f, 1, 1, 1, true);
    // Null arguments are fine here, as a bone without a slot has nothing to pass them on to.
    lone.arriveAtFrame(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(nullptr, lone.getDisplay()) << "a bone without a slot ignores display changes";
}
