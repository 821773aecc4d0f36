/*
 * Renders the physics debug node into an off-screen surface and checks single pixels against the
 * colours expected for shapes and joints. Each check goes through draw(), which clears, visits the
 * node and reads one pixel back, so a change to the world shows in the next call. The fixture
 * retains both world and node, because one test ends the world while the node lives on.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsDebugNode.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "external/chipmunk/lantern_support/constraints/CCDampedSpringJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCPinJoint.h"
#include "lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

namespace lantern {
namespace test {
namespace {

const Rgba kBlack{0, 0, 0, 255};
// The draw node blends premultiplied colours: half-transparent red over black is 127.
const Rgba kRed{127, 0, 0, 255};
// Expected for static bodies and for sleeping ones alike.
const Rgba kGrey{63, 63, 63, 255};
const Rgba kGreen{0, 127, 0, 255};

/** A 64 × 64 headless surface with a 2-D projection in points, cleared to black, and a world
 *  without gravity with its debug node. */
class PhysicsDebugNodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        engine = RecordingScriptEngine::install();
        // Drops matrix stacks left by earlier tests before useWindow sets up the projection.
        kmGLFreeAll();
        useWindow(64, 64);
        world = CCPhysicsWorld::create();
        world->retain();
        node = world->createDebugNode();
        node->retain();
    }
    void TearDown() override
    {
        // The pointers may be null here: SetUp can stop at its first assertion, and a test may
        // release the world itself.
        CC_SAFE_RELEASE(node);
        CC_SAFE_RELEASE(world);
        CCPoolManager::purgePoolManager();
        RecordingScriptEngine::uninstall();
        kmGLFreeAll();
    }

    // Draws a fresh frame and returns one pixel. The coordinates match the world's points, as the
    // surface is 64 × 64 for a 64 × 64 window.
    Rgba draw(int x, int y)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        node->visit();
        glFinish();
        return HeadlessGL::pixel(x, y);
    }

    HeadlessGL gl{64, 64};
    RecordingScriptEngine* engine = nullptr;
    CCPhysicsWorld* world = nullptr;
    CCPhysicsDebugNode* node = nullptr;
};

TEST_F(PhysicsDebugNodeTest, ShapesTakeTheColourOfTheirBodysState)
{
    CCPhysicsBody* box = world->createBoxBody(1, 20, 20);
    box->setPosition(32, 40);
    CCPhysicsBody* ground = CCPhysicsBody::createStaticBody(world);
    ground->addSegmentShape(CCPoint(4, 10), CCPoint(60, 10), 0);
    world->addBody(ground);

    // The box spans x 22 to 42 and y 30 to 50: (32, 40) is its middle, (41, 40) lies on its right
    // edge and (32, 52) just above it.
    EXPECT_TRUE(draw(32, 40).near(kRed, 3)) << draw(32, 40);
    // The outline is more opaque than the fill.
    EXPECT_GT(draw(41, 40).r, kRed.r + 50) << draw(41, 40);
    EXPECT_EQ(0, draw(41, 40).g);
    EXPECT_TRUE(draw(32, 52).near(kBlack, 3)) << draw(32, 52);
    // A segment of radius 0 is drawn 4 points thick.
    EXPECT_TRUE(draw(32, 11).near(kGrey, 3)) << draw(32, 11);
    // Around y = 10 the 4 points cover 8 to 12, so pixels 8 and 11 are inside and 13 is outside.
    EXPECT_TRUE(draw(32, 8).near(kGrey, 3)) << draw(32, 8);
    EXPECT_TRUE(draw(32, 13).near(kBlack, 3)) << draw(32, 13);

    // The space needs a finite threshold before sleep() can take effect.
    cpSpaceSetSleepTimeThreshold(world->getSpace(), 0.5);
    box->sleep();
    ASSERT_TRUE(box->isSleeping());
    EXPECT_TRUE(draw(32, 40).near(kGrey, 3)) << draw(32, 40);
}

TEST_F(PhysicsDebugNodeTest, PinJointsAreGreenAndSpringsInvisible)
{
    // The bodies have no shapes, so whatever appears comes from the joints.
    CCPhysicsBody* a = CCPhysicsBody::create(world, 1, 1);
    CCPhysicsBody* b = CCPhysicsBody::create(world, 1, 1);
    a->setPosition(10, 32);
    b->setPosition(54, 32);
    CCJoint* spring = a->dampedSpringJoint(b, 10, 1, 1);
    ASSERT_NE(nullptr, spring);
    EXPECT_TRUE(draw(32, 32).near(kBlack, 3));
    ASSERT_NE(nullptr, a->pinJoint(b));
    EXPECT_TRUE(draw(32, 32).near(kGreen, 3)) << draw(32, 32);
    // This pixel lies past the joint's end at (10, 32), so the drawing reaches beyond the anchor.
    EXPECT_TRUE(draw(9, 34).near(kGreen, 3)) << draw(9, 34);
    EXPECT_TRUE(draw(32, 36).near(kBlack, 3)) << draw(32, 36);
}

TEST_F(PhysicsDebugNodeTest, NodeWithoutASpaceDrawsNothing)
{
    world->createCircleBody(1, 10, 0, 0)->setPosition(32, 32);
    // Away from the spoke that shows the rotation.
    ASSERT_TRUE(draw(32, 38).near(kRed, 3)) << draw(32, 38);
    // The node loses its space with the world.
    CCPoolManager::sharedPoolManager()->pop();
    // The pool was emptied first, so this drops the last reference and the world ends. The pointer
    // is cleared to keep TearDown from releasing it again.
    world->release();
    world = nullptr;
    EXPECT_EQ(nullptr, node->getSpace());
    EXPECT_TRUE(draw(32, 38).near(kBlack, 3));
    // A node created without a space must survive a visit. The surface is still black from the
    // draw before, so it needs no clearing.
    CCPhysicsDebugNode* bare = CCPhysicsDebugNode::create(nullptr);
    bare->visit();
    EXPECT_TRUE(HeadlessGL::pixel(32, 32).near(kBlack, 3));
}

}  // namespace
}  // namespace test
}  // namespace lantern
