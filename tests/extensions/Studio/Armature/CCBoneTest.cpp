/*
 * Checks the pose, draw order and colour that bones pass on, and who owns bones and their data.
 * The tests with an armature register data under a name, create the armature and, where a pose or
 * colour is checked, write the bone's tween data by hand before the call that reads it: an update,
 * a z-order refresh or a colour change. The later tests use bones without an armature and follow
 * reference counts, so the order of retain, release and pool pops decides what may still be read.
 */
#include "extensions/Studio/Armature/CCBone.h"

#include <cmath>

#include "ArmatureNodeFixture.h"
#include "cocoa/CCAutoreleasePool.h"

using namespace lantern;
using namespace lantern::extension;
using lantern::test::ArmatureNodeFixture;

namespace {

class BoneTest : public ArmatureNodeFixture
{
protected:
    void SetUp() override
    {
        ArmatureNodeFixture::SetUp();
        addFrame("a.png", solidTexture(4, 4, 0xFFFFFFFF));
    }
    static void expectTransform(const CCAffineTransform& t, float a, float b, float c, float d, float tx, float ty)
    {
        EXPECT_NEAR(t.a, a, 1e-3);
        EXPECT_NEAR(t.b, b, 1e-3);
        EXPECT_NEAR(t.c, c, 1e-3);
        EXPECT_NEAR(t.d, d, 1e-3);
        EXPECT_NEAR(t.tx, tx, 1e-3);
        EXPECT_NEAR(t.ty, ty, 1e-3);
    }
};

TEST_F(BoneTest, WorldTransformsComposeTweenRestPoseAndParent)
{
    // Data version 2.0: the rest pose is added to the tween's frame.
    registerArmature("hero", {{"root", "", 0, 0, {"a.png"}}, {"arm", "root", 10, 0, {"a.png"}}}, 2.0f);
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    CCBone* root = armature->getBone("root");
    CCBone* arm = armature->getBone("arm");

    // The root's frame: at (100, 10), turned by 90 degrees.
    CCFrameData* frame = root->getTweenData();
    frame->x = 100;
    frame->y = 10;
    // Skews of equal size and opposite sign make a plain rotation without shear: a = cos(-90) = 0
    // and b = sin(-90) = -1.
    frame->skewX = (float)M_PI_2;
    frame->skewY = -(float)M_PI_2;
    // Composing the same input three times catches a rest pose that gets added into the stored
    // frame: the arm's x would then grow by 10 a pass instead of staying 0.
    for (int step = 0; step < 3; step++)
    {
        SCOPED_TRACE(step);
        root->setTransformDirty(true);
        arm->setTransformDirty(true);
        armature->update(1 / 60.0f);
        expectTransform(root->nodeToArmatureTransform(), 0, -1, 1, 0, 100, 10);
        // The arm's rest offset (10, 0) goes through the root's matrix: tx = 10 * 0 + 100 = 100
        // and ty = 10 * -1 + 10 = 0.
        expectTransform(arm->nodeToArmatureTransform(), 0, -1, 1, 0, 100, 0);
        // The frames stay relative to the rest pose, however often the bones compose.
        EXPECT_FLOAT_EQ(arm->getTweenData()->x, 0);
        EXPECT_FLOAT_EQ(arm->getTweenData()->scaleX, 1);
        EXPECT_FLOAT_EQ(root->getTweenData()->x, 100);
    }
    EXPECT_NEAR(arm->getWorldInfo()->x, 100, 1e-3);
    EXPECT_NEAR(arm->getWorldInfo()->y, 0, 1e-3);
}

TEST_F(BoneTest, NodePropertiesAndOldDataVersionsComposeWithoutTheRestPose)
{
    // At version 0.1 the rest position (30, 40) stays out of the result. The frame is combined
    // with the node's own properties: x = 5 + 1, y = 0 + 2, scale x = 2 * 1 and scale y = 1 * 3.
    registerArmature("old", {{"root", "", 30, 40, {"a.png"}}}, 0.1f);
    CCArmature* armature = CCArmature::create("old");
    ASSERT_NE(armature, nullptr);
    CCBone* root = armature->getBone("root");
    root->getTweenData()->x = 5;
    root->getTweenData()->scaleX = 2;
    root->setPosition(CCPoint(1, 2));
    root->setScaleY(3);
    root->setTransformDirty(true);
    armature->update(0);
    expectTransform(root->nodeToArmatureTransform(), 2, 0, 0, 3, 6, 2);
}

TEST_F(BoneTest, ZOrderFollowsTheDataVersion)
{
    struct Case
    {
        float version;
        int expected;
    };
    // The versions lie on either side of the switch: at 0.29 the tween's z order 2 stands alone,
    // at 0.3 the bone data's 5 is added to it.
    for (const Case& c : {Case{0.29f, 2}, Case{0.3f, 7}})
    {
        SCOPED_TRACE(c.version);
        registerArmature("z", {{"root", "", 0, 0, {"a.png"}, 0, true, 5}}, c.version);
        CCArmature* armature = CCArmature::create("z");
        ASSERT_NE(armature, nullptr);
        CCBone* root = armature->getBone("root");
        root->getTweenData()->zOrder = 2;
        root->updateZOrder();
        EXPECT_EQ(root->getZOrder(), c.expected);
    }
}

TEST_F(BoneTest, DisplayColourIsTheCascadeTimesTheTweenClamped)
{
    registerArmature("hero", {{"root", "", 0, 0, {"a.png"}}});
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    CCBone* root = armature->getBone("root");
    CCNode* display = root->getDisplayRenderNode();
    ASSERT_NE(display, nullptr);

    struct Case
    {
        int r, g, b, a;
        ccColor3B armatureColour;
        ccColor3B shown;
        int opacity;
    };
    // Each channel is the armature's value times the tween's, over 255. In the last row a cut to
    // eight bits would turn 256 into 0 and -20 into 236.
    const Case cases[] = {
        {255, 255, 255, 255, ccc3(10, 20, 30), ccc3(10, 20, 30), 255},
        {255, 255, 255, 128, ccc3(255, 255, 255), ccc3(255, 255, 255), 128},
        {128, 0, 255, 255, ccc3(255, 255, 100), ccc3(128, 0, 100), 255},
        // Eased colours overshoot: clamped, not wrapped.
        {300, -20, 256, 300, ccc3(255, 255, 255), ccc3(255, 0, 255), 255},
    };
    for (const Case& c : cases)
    {
        CCFrameData* tween = root->getTweenData();
        tween->r = c.r;
        tween->g = c.g;
        tween->b = c.b;
        tween->a = c.a;
        // The bone's own colour must leave no trace, because the armature's cascades over it. The
        // armature's call comes last since no update follows: it has to bring the new tween values
        // to the display.
        root->setColor(ccc3(1, 2, 3));
        armature->setColor(c.armatureColour);
        EXPECT_EQ(display->getColor().r, c.shown.r);
        EXPECT_EQ(display->getColor().g, c.shown.g);
        EXPECT_EQ(display->getColor().b, c.shown.b);
        EXPECT_EQ(display->getOpacity(), c.opacity);
    }
}

TEST_F(BoneTest, RemovingWithRecursionDetachesTheWholeBranch)
{
    registerArmature("hero", {{"body", "", 0, 0, {"a.png"}}, {"arm", "body", 0, 0, {"a.png"}},
                              {"hand", "arm", 0, 0, {"a.png"}}});
    CCArmature* armature = CCArmature::create("hero");
    ASSERT_NE(armature, nullptr);
    CCBone* arm = armature->getBone("arm");
    CCBone* hand = armature->getBone("hand");
    ASSERT_NE(hand->getDisplayRenderNode(), nullptr);
    arm->removeFromParent(true);
    EXPECT_EQ(arm->getParentBone(), nullptr);
    EXPECT_EQ(hand->getParentBone(), nullptr);
    EXPECT_EQ(hand->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(armature->getBone("body")->getChildren()->count(), 0u);
}

// A bone under itself, or under a bone below it, would make the tree a loop that every walk
// down it follows for ever.
TEST_F(BoneTest, ABoneIsNotAddedUnderItselfOrBelowItself)
{
    CCBone* root = CCBone::create("root");
    CCBone* child = CCBone::create("child");
    ASSERT_TRUE(root->addChildBone(child));
    EXPECT_FALSE(root->addChildBone(root));
    EXPECT_FALSE(child->addChildBone(root));
    // Both refusals leave the tree as it was, and the refused child does not even get an empty
    // child list.
    EXPECT_EQ(root->getParentBone(), nullptr);
    EXPECT_EQ(root->getChildren()->count(), 1u);
    EXPECT_EQ(child->getChildren(), nullptr);
    root->removeChildBone(child, true);
    EXPECT_EQ(child->getParentBone(), nullptr);
}

}  // namespace

// A parent bone outside any armature owns its child bones one way: whichever goes first, a pair
// leaves nothing behind, and a child kept past its parent reads no parent.
// The frame data and world pose a bone hands out are reference-counted: one that something
// else keeps (a script's array) outlives the bone, and one the bone's init replaces is let go.
TEST_F(BoneTest, DataABoneHandsOutOutlivesItWhereItIsKept)
{
    CCArray* kept = CCArray::create();
    kept->retain();
    CCBone* bone = new CCBone();
    bone->init("b");
    kept->addObject(bone->getWorldInfo());
    kept->addObject(bone->getTweenData());
    bone->getWorldInfo()->x = 5;
    bone->init("b");
    // The second init makes a new pose object and leaves the old one untouched, so the 5 written
    // above can still be read from the array.
    EXPECT_NE(kept->objectAtIndex(0), bone->getWorldInfo());
    kept->addObject(bone->getWorldInfo());
    bone->release();
    // With the bone gone, a count of one means that the array is the last owner. A higher count
    // would be a reference the bone never gave back.
    for (unsigned int i = 0; i < kept->count(); i++)
        EXPECT_EQ(1u, kept->objectAtIndex(i)->retainCount()) << i;
    EXPECT_FLOAT_EQ(5, static_cast<CCBaseData*>(kept->objectAtIndex(0))->x);
    kept->release();
}

TEST_F(BoneTest, PairsOfBonesOutsideAnArmatureLeaveNothingBehind)
{
    // The pool is emptied first so that objects left over from earlier are not freed during the
    // measurement, which would lower the count and hide a leak.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    const int before = CCObject::s_livingCount.load();
    // Child first: the parent still holds it, so the parent's release ends both. Parent first: the
    // child lives on by the test's reference and has to read a null parent, not a stale pointer.
    for (bool childFirst : {true, false})
    {
        for (int i = 0; i < 100; i++)
        {
            CCBone* parent = new CCBone();
            CCBone* child = new CCBone();
            parent->init("p");
            child->init("c");
            ASSERT_TRUE(parent->addChildBone(child));
            if (childFirst)
            {
                child->release();
                parent->release();
            }
            else
            {
                parent->release();
                EXPECT_EQ(nullptr, child->getParentBone());
                child->release();
            }
        }
    }
    // Autoreleased objects count as living until their pool is popped, so this comes before the
    // comparison.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    EXPECT_EQ(before, CCObject::s_livingCount.load());
}
