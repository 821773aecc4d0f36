#include <cmath>
#include <cstdint>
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

// removeBone hands the bone, with the bones and slots under it, to its caller; removeBoneByName,
// whose caller has no pointer to it, frees it all (the slots' displays with them), after the
// advance when a listener of it asks, unless the bone has joined an owner meanwhile.
TEST(DBObjectTest, ABoneRemovedByNameIsFreedWithWhatItHolds)
{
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
