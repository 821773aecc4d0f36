#include <string>

#include <gtest/gtest.h>

#include "base_nodes/CCNode.h"
#include "external/chipmunk/lantern_support/CCPhysicsCollisionEvent.h"
#include "tests/external/chipmunk/lantern_support/PhysicsFixture.h"

namespace lantern {
namespace test {
namespace {

using PhysicsCollisionEventTest = PhysicsFixture;

TEST_F(PhysicsCollisionEventTest, EventForgetsItsArbiterWhenTheCallReturns)
{
    CCPhysicsBody* floor = ground();
    CCPhysicsBody* falling = box(0, 4.9f);
    world->addCollisionScriptListener(3, 2, 1);
    engine->results["executeEvent"] = 1;
    CCPhysicsCollisionEvent* kept = nullptr;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name != "executeEvent" || kept)
            return;
        kept = static_cast<CCPhysicsCollisionEvent*>(c.object);
        kept->retain();
        EXPECT_EQ("begin", c.str);
        EXPECT_EQ(world, kept->getWorld());
        EXPECT_EQ(falling, kept->getBody1());
        EXPECT_EQ(floor, kept->getBody2());
        EXPECT_TRUE(kept->isFirstContact());
        ASSERT_GT(kept->getCount(), 0);
        // The normal points from body 1 (the box, above) to body 2 (the ground).
        EXPECT_LT(kept->getNormal(0).y, 0.0f);
        EXPECT_NEAR(0.0f, kept->getPoint(0).y, 0.2f);
        EXPECT_LT(kept->getDepth(0), 0.0f);
        EXPECT_TRUE(kept->getPoint(99).equals(CCPointZero));
        EXPECT_TRUE(kept->getNormal(-1).equals(CCPointZero));
        EXPECT_EQ(0.0f, kept->getDepth(kept->getCount()));
        kept->setFriction(0.25f);
        EXPECT_FLOAT_EQ(0.25f, kept->getFriction());
    };
    steps(1);
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(0, kept->getCount());
    EXPECT_FALSE(kept->isFirstContact());
    EXPECT_EQ(0.0f, kept->getFriction());
    EXPECT_TRUE(kept->getPoint(0).equals(CCPointZero));
    EXPECT_TRUE(kept->getSurfaceVelocities().equals(CCPointZero));
    kept->setElasticity(1);
    kept->setUserData(kept);
    EXPECT_EQ(nullptr, kept->getUserData());
    EXPECT_EQ(falling, kept->getBody1());
    EXPECT_EQ(floor, kept->getBody2());
    EXPECT_EQ(world, kept->getWorld());

    // The event outlives the world and its bodies safely.
    engine->onCall = nullptr;
    drain();
    world->release();
    world = nullptr;
    EXPECT_EQ(nullptr, kept->getWorld());
    kept->release();
}

// An event a node bound to one of its bodies holds (as its user object) does not keep that body:
// it would keep itself alive through it. Once it keeps its bodies, a node bound to one of them
// does not take it.
TEST_F(PhysicsCollisionEventTest, EventIsNotKeptByTheBodiesItKeeps)
{
    CCPhysicsBody* floor = ground();
    CCPhysicsBody* falling = box(0, 4.9f);
    world->addCollisionScriptListener(3, 2, 1);
    engine->results["executeEvent"] = 1;
    CCNode* holder = CCNode::create();
    falling->bind(holder);
    CCPhysicsCollisionEvent* held = nullptr;
    engine->onCall = [&](const RecordingScriptEngine::Call& c) {
        if (c.name != "executeEvent" || held)
            return;
        held = static_cast<CCPhysicsCollisionEvent*>(c.object);
        holder->setUserObject(held);
    };
    {
        StdoutCapture out;
        steps(1);
        EXPECT_NE(std::string::npos, out.finish().find("CCPhysicsCollisionEvent::forgetArbiter: refused, it would "
                                                       "close a ring of owning references"));
    }
    ASSERT_EQ(held, holder->getUserObject());
    EXPECT_EQ(nullptr, held->getBody1());
    EXPECT_EQ(floor, held->getBody2());
    CCNode* other = CCNode::create();
    floor->bind(other);
    other->setUserObject(held);
    EXPECT_EQ(nullptr, other->getUserObject());
    engine->onCall = nullptr;
}

}  // namespace
}  // namespace test
}  // namespace lantern
