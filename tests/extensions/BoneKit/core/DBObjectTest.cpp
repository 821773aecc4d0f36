#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "../BoneKitArmature.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/core/DBObject.h"
#include "extensions/BoneKit/core/ObjectWeakRef.h"
#include "extensions/BoneKit/events/ArmatureEvent.h"

using namespace boneKit;

namespace {

const float kHalfPi = 1.5707964f;

}  // namespace

TEST(DBObjectTest, WithoutParentTheGlobalTransformIsTheOriginAndTheNeutralTweenAddsNothing)
{
    DBObject object;
    object.origin.x = 3;
    object.origin.y = -4;
    object.origin.skewX = 0.25f;
    object.origin.skewY = 0.5f;
    object.origin.scaleX = 2;
    object.origin.scaleY = 3;
    object.update();
    EXPECT_FLOAT_EQ(3, object.global.x);
    EXPECT_FLOAT_EQ(-4, object.global.y);
    EXPECT_FLOAT_EQ(2, object.global.scaleX);
    EXPECT_FLOAT_EQ(3, object.global.scaleY);
    EXPECT_FLOAT_EQ(2 * std::cos(0.5f), object.globalMatrix.a);
    EXPECT_FLOAT_EQ(2 * std::sin(0.5f), object.globalMatrix.b);
    EXPECT_FLOAT_EQ(-3 * std::sin(0.25f), object.globalMatrix.c);
    EXPECT_FLOAT_EQ(3 * std::cos(0.25f), object.globalMatrix.d);
    EXPECT_FLOAT_EQ(3, object.globalMatrix.tx);
    EXPECT_FLOAT_EQ(-4, object.globalMatrix.ty);

    object.offset.scaleX = 0.5f;
    object.update();
    EXPECT_FLOAT_EQ(1, object.global.scaleX) << "origin × offset, the tween's 0 adds nothing";

    object.dispose();
    EXPECT_EQ(1, object.tween.scaleX) << "a disposed object's tween is a plain default transform";
    object.dispose();
}

struct InheritCase
{
    const char* name;
    int32_t parentScaleMode;
    float parentScale;
    float parentSkew;
    bool childIsSlot;
    bool fixedRotation;
    float x;
    float y;
    float skew;
    float scale;
};

TEST(DBObjectTest, ChildrenComposeWithTheirParentBone)
{
    // Parent at (5, 0); child at (10, 0) with skews 0.1.
    const std::vector<InheritCase> cases = {
        {"slot under scaleMode 1 takes the scale", 1, 2, 0, true, false, 25, 0, 0.1f, 2},
        {"bone under scaleMode 1 keeps its scale", 1, 2, 0, false, false, 25, 0, 0.1f, 1},
        {"bone under scaleMode 2 takes the scale", 2, 2, 0, false, false, 25, 0, 0.1f, 2},
        {"slot under scaleMode 0 keeps its scale", 0, 2, 0, true, false, 25, 0, 0.1f, 1},
        {"rotation adds the parent's skews", 1, 1, kHalfPi, false, false, 5, 10, 0.1f + kHalfPi, 1},
        {"fixed rotation moves but keeps its skews", 1, 1, kHalfPi, false, true, 5, 10, 0.1f, 1},
    };
    for (const InheritCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bone parent;
        parent.origin.x = 5;
        parent.origin.scaleX = parent.origin.scaleY = c.parentScale;
        parent.origin.skewX = parent.origin.skewY = c.parentSkew;
        parent.scaleMode = c.parentScaleMode;
        parent.update();

        std::unique_ptr<DBObject> child;
        if (c.childIsSlot)
        {
            child.reset(new Slot(new test::RecordingBridge()));
        }
        else
        {
            child.reset(new Bone());
        }
        child->origin.x = 10;
        child->origin.skewX = child->origin.skewY = 0.1f;
        child->fixedRotation = c.fixedRotation;
        child->parent = &parent;
        child->update();
        EXPECT_NEAR(c.x, child->global.x, 1e-5);
        EXPECT_NEAR(c.y, child->global.y, 1e-5);
        EXPECT_FLOAT_EQ(child->global.x, child->globalMatrix.tx);
        EXPECT_FLOAT_EQ(child->global.y, child->globalMatrix.ty);
        EXPECT_FLOAT_EQ(c.skew, child->global.skewX);
        EXPECT_FLOAT_EQ(c.skew, child->global.skewY);
        EXPECT_FLOAT_EQ(c.scale, child->global.scaleX);
        EXPECT_FLOAT_EQ(c.scale, child->global.scaleY);
        child->parent = nullptr;
    }
}

TEST(DBObjectTest, IsListedAsksTheArmatureAndParentListsThatDisposeLeaves)
{
    Armature armature(nullptr);
    Bone* parent = new Bone();
    Bone* child = new Bone();
    Bone* disposed = new Bone();
    Bone loose;
    parent->name = "p";
    armature.addBone(parent, "");
    armature.addBone(child, "p");
    armature.addBone(disposed, "p");
    EXPECT_TRUE(parent->isListed());
    EXPECT_TRUE(child->isListed());
    EXPECT_FALSE(loose.isListed());

    disposed->dispose();
    EXPECT_EQ(nullptr, disposed->armature);
    EXPECT_EQ(nullptr, disposed->parent);
    EXPECT_TRUE(disposed->isListed()) << "dispose clears the links, not the lists; the armature deletes it";
    Armature other(nullptr);
    EXPECT_THROW(disposed->setArmature(&other), std::invalid_argument) << "listed by two armatures, it would be deleted twice";
    EXPECT_TRUE(other.memberBones.empty());
    EXPECT_EQ(nullptr, disposed->armature);

    armature.removeBone(child);
    EXPECT_FALSE(child->isListed());
    delete child;
}

TEST(DBObjectTest, NoLinkOutlivesTheArmatureOrParentBone)
{
    // Nothing lists a plain object: it would keep the armature's address past its end. A slot
    // without a bridge keeps its links through its own dispose: the parent's clears them.
    DBObject plain;
    Slot bare(nullptr);
    Armature armature(nullptr);
    Bone* parent = new Bone();
    EXPECT_THROW(plain.setArmature(&armature), std::invalid_argument);
    EXPECT_EQ(nullptr, plain.armature);
    EXPECT_EQ(nullptr, plain.listingArmature);
    parent->addChild(&bare);
    EXPECT_EQ(parent, bare.parent);

    delete parent;
    EXPECT_EQ(nullptr, bare.parent);
    EXPECT_FALSE(bare.isListed());
}

// A child's armature is its parent's: one that joins another armature leaves its parent bone,
// whichever armature ends first.
TEST(DBObjectTest, AChildThatJoinsAnotherArmatureLeavesItsParent)
{
    for (const bool newFirst : {true, false})
    {
        SCOPED_TRACE(newFirst ? "the new armature ends first" : "the old armature ends first");
        Armature* old = new Armature(nullptr);
        Armature* other = new Armature(nullptr);
        Bone* body = new Bone();
        Bone* arm = new Bone();
        Slot* slot = new Slot(nullptr);
        old->addBone(body, "");
        old->addBone(arm, "");
        body->addChild(arm);
        arm->addChild(slot);
        arm->setArmature(other);
        EXPECT_EQ(nullptr, arm->parent);
        EXPECT_TRUE(body->children.empty());
        EXPECT_EQ(other, slot->armature) << "the subtree goes along";
        ASSERT_EQ(1u, other->memberBones.size());
        ObjectWeakRef<Bone> weakArm = arm;
        delete (newFirst ? other : old);
        delete (newFirst ? old : other);
        EXPECT_FALSE(weakArm);
    }
}

TEST(DBObjectTest, AChainOfAHundredThousandBonesJoinsDisposesAndEndsInLoops)
{
    const size_t depth = 100000;
    std::vector<Bone*> chain;
    chain.reserve(depth);
    Armature* armature = new Armature(nullptr);
    chain.push_back(new Bone());
    for (size_t i = 1; i < depth; ++i)
    {
        chain.push_back(new Bone());
        chain[i - 1]->addChild(chain[i]);
    }
    armature->boneSortDeferred = true;
    armature->addBone(chain.front(), "");
    armature->boneSortDeferred = false;
    armature->sortBoneList();
    ASSERT_EQ(depth, armature->memberBones.size());
    EXPECT_EQ(armature, chain.back()->armature);
    EXPECT_EQ(chain.back(), armature->memberBones.front()) << "deepest first";

    chain.front()->dispose();
    EXPECT_EQ(nullptr, chain.back()->parent);
    EXPECT_EQ(nullptr, chain.back()->armature);
    EXPECT_TRUE(chain[1]->children.empty());
    // The armature deletes what it lists.
    delete armature;
}

TEST(DBObjectTest, AnArmatureDeletesWhatJoinsItAfterItsDispose)
{
    Armature* armature = new Armature(nullptr);
    armature->dispose();
    Bone* bone = new Bone();
    bone->setArmature(armature);
    ASSERT_EQ(1u, armature->memberBones.size());
    ObjectWeakRef<Bone> weak = bone;
    delete armature;
    EXPECT_EQ(nullptr, weak.get());
}

// An armature with bones body and arm (under body) and slot hand under arm, showing a display.
struct Tree
{
    Armature* armature = new Armature(nullptr);
    Bone* body = new Bone();
    Bone* arm = new Bone();
    Slot* slot = new Slot(new test::RecordingBridge());
    Object* display = new test::TestDisplay("sword");
    Tree()
    {
        body->name = "body";
        arm->name = "arm";
        slot->name = "hand";
        slot->displayList.push_back(display);
        armature->addBone(body, "");
        armature->addBone(arm, "body");
        arm->addChild(slot);
    }
};

// removeBone hands the bone, with the bones and slots under it, to its caller; removeBoneByName,
// whose caller has no pointer to it, frees it all (the slots' displays with them), after the
// advance when a listener of it asks, unless the bone has joined an owner meanwhile.
TEST(DBObjectTest, ABoneRemovedByNameIsFreedWithWhatItHolds)
{
    {
        Tree t;
        ObjectWeakRef<Bone> body = t.body, arm = t.arm;
        ObjectWeakRef<Slot> slot = t.slot;
        ObjectWeakRef<Object> display = t.display;
        t.armature->removeBoneByName("body");
        EXPECT_TRUE(t.armature->memberBones.empty());
        EXPECT_TRUE(t.armature->memberSlots.empty());
        EXPECT_FALSE(body || arm || slot || display);
        t.armature->removeSlotByName("hand");
        delete t.armature;
    }
    {
        // From a listener of the advance: freed once it is over; one taken up meanwhile stays.
        Tree t;
        ObjectWeakRef<Bone> body = t.body, arm = t.arm;
        Armature* other = new Armature(nullptr);
        t.armature->addEventListener(
            ArmatureEvent::Z_ORDER_UPDATED,
            [&](Event*) {
                t.armature->removeBoneByName("arm");
                t.armature->removeBoneByName("body");
                EXPECT_TRUE(body && arm) << "not under the advance";
                other->addBone(t.arm, "");
            },
            "");
        t.armature->slotOrderDirty = true;
        t.armature->invalidUpdate();
        t.armature->advanceTime(0.1f);
        EXPECT_FALSE(body);
        ASSERT_TRUE(arm);
        EXPECT_EQ(other, arm->armature);
        delete t.armature;
        delete other;
        EXPECT_FALSE(arm);
    }
    // By pointer the caller takes the bone.
    Tree t;
    t.armature->removeBone(t.body);
    EXPECT_EQ(nullptr, t.body->armature);
    EXPECT_EQ(t.body, t.arm->parent);
    delete t.body;
    delete t.arm;
    delete t.slot;
    delete t.armature;
}

// What leaves an armature by pointer is its caller's to free or give on; what no armature or
// bone holds when the armature ends goes with it, displays included, and only that.
TEST(DBObjectTest, WhatLeftTheArmatureAndNoOneTookGoesWithIt)
{
    const struct
    {
        const char* name;
        std::function<void(Tree&)> leave;
    } ways[] = {
        {"removeSlot", [](Tree& t) { t.armature->removeSlot(t.slot); }},
        {"removeBone", [](Tree& t) { t.armature->removeBone(t.arm); }},
        {"removeChild", [](Tree& t) { t.arm->removeChild(t.slot); }},
        {"setArmature(null) under a member bone", [](Tree& t) { t.slot->setArmature(nullptr); }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        Tree t;
        ObjectWeakRef<Slot> slot = t.slot;
        ObjectWeakRef<Object> display = t.display;
        way.leave(t);
        EXPECT_EQ(nullptr, t.slot->armature);
        EXPECT_TRUE(slot && display) << "the caller may still take it";
        delete t.armature;
        EXPECT_FALSE(slot || display);
    }

    // Taken by another armature (the removed bone, or only its slot), or freed by the caller.
    Tree t;
    Armature* other = new Armature(nullptr);
    ObjectWeakRef<Bone> arm = t.arm, body = t.body;
    ObjectWeakRef<Slot> slot = t.slot;
    t.armature->removeBone(t.arm);
    t.slot->setArmature(other);
    t.armature->removeBone(t.body);
    other->addBone(t.body, "");
    Slot* loose = new Slot(nullptr);
    t.armature->addChild(loose, "");
    t.armature->removeSlot(loose);
    delete loose;
    delete t.armature;
    EXPECT_FALSE(arm);
    ASSERT_TRUE(slot && body);
    EXPECT_EQ(nullptr, slot->parent) << "the freed bone let go of it";
    EXPECT_EQ(other, slot->armature);
    delete other;
    EXPECT_FALSE(slot || body);
}

// An armature a slot shows can let go of that slot, or of the bone above it: the armature's end,
// inside the slot's or the bone's dispose or destructor, frees neither while it runs.
TEST(DBObjectTest, WhatAnArmatureLetGoOfIsNotFreedInsideTheDisposeThatEndsIt)
{
    const auto shownSlot = [] {
        Slot* slot = new Slot(new test::RecordingBridge());
        slot->setDisplayList({new test::TestDisplay("d")});
        slot->changeDisplay(0);
        return slot;
    };
    {
        Armature* child = new Armature(nullptr);
        Bone* bone = new Bone();
        child->addBone(bone, "");
        child->removeBone(bone);
        Slot* slot = shownSlot();
        slot->setChildArmature(child);
        bone->addChild(slot);
        ObjectWeakRef<Armature> weakChild = child;
        ObjectWeakRef<Bone> weakBone = bone;
        bone->dispose();  // the slot's dispose ends the child, which let go of the bone
        EXPECT_FALSE(weakChild);
        EXPECT_FALSE(weakBone) << "freed once the dispose is over";
        EXPECT_EQ(nullptr, slot->parent);
        delete slot;
    }
    {
        Armature* child = new Armature(nullptr);
        Slot* slot = shownSlot();
        child->addChild(slot, "");
        child->removeSlot(slot);
        slot->setChildArmature(child);
        ObjectWeakRef<Armature> weakChild = child;
        delete slot;  // ends the child, which let go of the slot
        EXPECT_FALSE(weakChild);
    }
}

// What an armature let go of while a bone outside any armature held it goes once that bone lets
// go of it too; held by another such bone, or by an armature, it stays.
TEST(DBObjectTest, WhatABoneOutsideArmaturesHeldAfterTheArmatureEndedGoesWhenTheBoneDropsIt)
{
    const struct
    {
        const char* name;
        std::function<void(Bone*, Slot*)> drop;
    } drops[] = {
        {"the bone ends", [](Bone* bone, Slot*) { delete bone; }},
        {"the bone is disposed", [](Bone* bone, Slot*) {
             bone->dispose();
             delete bone;
         }},
        {"the bone removes it", [](Bone* bone, Slot* slot) {
             bone->removeChild(slot);
             delete bone;
         }},
    };
    for (const auto& drop : drops)
    {
        SCOPED_TRACE(drop.name);
        Armature* armature = new Armature(nullptr);
        Slot* slot = new Slot(nullptr);
        armature->addChild(slot, "");
        Bone* holder = new Bone();
        holder->addChild(slot);
        delete armature;
        ObjectWeakRef<Slot> weak = slot;
        ASSERT_TRUE(weak) << "a bone holds it";
        Bone* next = new Bone();
        next->addChild(slot);
        delete holder;
        ASSERT_TRUE(weak) << "another bone took it";
        drop.drop(next, slot);
        EXPECT_FALSE(weak);
    }
}

// A member a bone outside the armature holds is the armature's: its end frees the member and the
// bone lets go of it first, whichever ends first; an object removeDBObject took out keeps no
// pointer to the armature.
TEST(DBObjectTest, ABoneOutsideTheArmatureNeverKeepsAMemberItFreed)
{
    const struct
    {
        const char* name;
        bool holderLives;
        std::function<Bone*(Armature*, Slot*)> hold;
    } ways[] = {
        {"addDBObject of a held slot", true, [](Armature* armature, Slot* slot) {
             Bone* holder = new Bone();
             holder->addChild(slot);
             armature->addDBObject(slot);
             return holder;
         }},
        {"removeDBObject of its parent bone", false, [](Armature* armature, Slot* slot) {
             Bone* holder = new Bone();
             holder->name = "holder";
             armature->addBone(holder, "");
             armature->addChild(slot, "holder");
             armature->removeDBObject(holder);
             EXPECT_EQ(nullptr, holder->armature);
             return holder;
         }},
    };
    for (const auto& way : ways)
    {
        for (const bool armatureFirst : {true, false})
        {
            SCOPED_TRACE(std::string(way.name) + (armatureFirst ? ", the armature ends first" : ", the bone ends first"));
            Armature* armature = new Armature(nullptr);
            Slot* slot = new Slot(nullptr);
            Bone* holder = way.hold(armature, slot);
            ObjectWeakRef<Bone> weakHolder = holder;
            ObjectWeakRef<Slot> weakSlot = slot;
            if (!armatureFirst && way.holderLives)
            {
                delete holder;
                ASSERT_TRUE(weakSlot) << "the armature lists it";
                EXPECT_EQ(nullptr, slot->parent);
            }
            delete armature;
            EXPECT_FALSE(weakSlot);
            EXPECT_EQ(way.holderLives && armatureFirst, static_cast<bool>(weakHolder));
            if (weakHolder)
            {
                EXPECT_TRUE(holder->children.empty());
                EXPECT_EQ(nullptr, holder->slot);
                delete holder;
            }
        }
    }
}
