/*
 * Drives physics bodies through a real world and checks the wrapper's bookkeeping against the
 * Chipmunk objects underneath. Bodies come either from the fixture's box() or from CCPhysicsBody
 * directly, the world is advanced in steps, and the result is read from the body, its shapes, its
 * bound node or the raw cpBody and cpSpace. Several tests depend on when a change takes effect:
 * some show at once, others after a step. The later tests cover refusals, where a call returns
 * null or leaves the state as it was, and the ownership rules between world, body, node, joint and
 * shape.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "external/chipmunk/lantern_support/CCPhysicsShape.h"
#include "external/chipmunk/lantern_support/CCPhysicsVector.h"
#include "external/chipmunk/lantern_support/constraints/CCPinJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCSlideJoint.h"
#include "support/TestHelpers.h"
#include "tests/external/chipmunk/lantern_support/PhysicsFixture.h"

namespace lantern {
namespace test {
namespace {

using PhysicsBodyTest = PhysicsFixture;

// Packs the two out-parameters of getVelocity into one point, so that a component can be read
// inside an expectation.
CCPoint velocityOf(CCPhysicsBody* body)
{
    float x = 0, y = 0;
    body->getVelocity(&x, &y);
    return CCPoint(x, y);
}

TEST_F(PhysicsBodyTest, CollisionPropertiesAreTakenOverTheShapes)
{
    // With no shape to read from, the getters answer fixed values: -99999 for elasticity and
    // friction, and false or 0 for the others.
    CCPhysicsBody* body = CCPhysicsBody::create(world, 1, 1);
    EXPECT_EQ(-99999.0f, body->getElasticity());
    EXPECT_EQ(-99999.0f, body->getFriction());
    EXPECT_FALSE(body->isSensor());
    EXPECT_EQ(0, body->getCollisionType());
    EXPECT_EQ(0, body->getCollisionGroup());
    EXPECT_EQ(0, body->getCollisionLayers());

    body->addCircleShape(5, 0, 0)->setElasticity(0.2f);
    CCPhysicsShape* second = body->addBoxShape(4, 4, 10, 0);
    second->setElasticity(0.7f);
    second->setIsSensor(true);
    // The shapes hold 0.2 and 0.7 and the body reports 0.7. Making the second shape a sensor is
    // enough for the body to count as one.
    EXPECT_FLOAT_EQ(0.7f, body->getElasticity());
    EXPECT_TRUE(body->isSensor());
    // -1 has all bits set, so a shape whose layers were not chosen is in every layer.
    EXPECT_EQ(-1, body->getCollisionLayers());
    // A setter on the body overwrites the value of each shape, so both the 0.2 and the 0.7 become
    // 0.5.
    body->setElasticity(0.5f);
    body->setCollisionType(-1);
    for (unsigned int i = 0; i < 2; ++i)
    {
        CCPhysicsShape* shape = static_cast<CCPhysicsShape*>(body->getShapes()->objectAtIndex(i));
        EXPECT_FLOAT_EQ(0.5f, shape->getElasticity());
        EXPECT_EQ(-1, shape->getCollisionType());
    }
}

TEST_F(PhysicsBodyTest, AnglesAreClockwiseAndFollowedByTheBoundNode)
{
    CCPhysicsBody* body = box(0, 50);
    CCNode* node = CCNode::create();
    body->bind(node);
    body->setAngle(0.5f);
    EXPECT_FLOAT_EQ(0.5f, body->getAngle());
    // The wrapper counts angles clockwise and Chipmunk counter-clockwise, so the sign flips on the
    // way: 0.5 is stored as -0.5. The angular velocity below follows the same rule.
    EXPECT_FLOAT_EQ(-0.5, cpBodyGetAngle(body->getBody()));
    // The node turns as soon as the angle is set, before any step, and in degrees: 0.5 rad is
    // about 28.65. The step that follows writes the node again from the body, hence the looser
    // tolerance there.
    EXPECT_FLOAT_EQ(0.5f * 57.29578f, node->getRotation());
    steps(1);
    EXPECT_NEAR(0.5f * 57.29578f, node->getRotation(), 1e-3);

    body->setRotation(90);
    EXPECT_FLOAT_EQ(1.5707964f, body->getAngle());
    EXPECT_FLOAT_EQ(90.0f, body->getRotation());
    EXPECT_EQ(90.0f, node->getRotation());

    body->setAngleVelocity(2);
    EXPECT_FLOAT_EQ(2.0f, body->getAngleVelocity());
    EXPECT_FLOAT_EQ(-2.0, cpBodyGetAngularVelocity(body->getBody()));

    // Setting x alone must keep y at 50, for the body and the node alike.
    body->setPositionX(7);
    EXPECT_TRUE(body->getPosition().equals(CCPoint(7, 50)));
    EXPECT_TRUE(node->getPosition().equals(CCPoint(7, 50)));
    steps(3);
    EXPECT_TRUE(node->getPosition().equals(body->getPosition()));
}

TEST_F(PhysicsBodyTest, ForcesPersistAndVelocityLimitsHold)
{
    // Without gravity the velocity comes from the applied force alone, which makes the expected
    // numbers simple.
    world->setGravity(0, 0);
    CCPhysicsBody* pushed = box(0, 0);
    pushed->setForce(10, 0);
    steps(60);
    // Mass 1 pushed by 10 for one second.
    EXPECT_NEAR(10.0f, velocityOf(pushed).x, 0.2f);
    // The force still reads 10 after 60 steps, so a step does not use it up. It has to be reset,
    // or the velocity would keep growing through the next 30 steps.
    float fx = 0, fy = 0;
    pushed->getForce(&fx, &fy);
    EXPECT_EQ(10.0f, fx);
    pushed->resetForces();
    const float v = velocityOf(pushed).x;
    steps(30);
    EXPECT_FLOAT_EQ(v, velocityOf(pushed).x);

    CCPhysicsBody* limited = box(100, 0);
    // Infinity stands for no limit, for speed and spin alike.
    EXPECT_EQ(INFINITY, limited->getVelocityLimit());
    EXPECT_EQ(INFINITY, limited->getAngleVelocityLimit());
    limited->setVelocityLimit(5);
    limited->setAngleVelocityLimit(3);
    // On a mass of 1 a force of 100 would pass a speed of 5 after about 0.05 seconds, so the limit
    // is what holds the result down.
    limited->applyForce(100, 0, 0, 1);
    limited->setAngleVelocity(10);
    steps(60);
    // The limit applies to the length of the velocity, not to each axis, hence the hypot. The
    // small margin allows for float rounding.
    EXPECT_LE(std::hypot(velocityOf(limited).x, velocityOf(limited).y), 5.0f + 1e-4f);
    EXPECT_LE(std::fabs(limited->getAngleVelocity()), 3.0f + 1e-4f);
}

TEST_F(PhysicsBodyTest, SleepRequestsApplyWhenTheSpaceCanSleep)
{
    CCPhysicsBody* body = box(0, 50);
    body->bind(CCNode::create());
    // Chipmunk's default sleep threshold is infinite, which turns sleeping off. The request made
    // here is kept and takes effect in the first step after a finite threshold is set.
    body->sleep();
    EXPECT_FALSE(body->isSleeping());
    cpSpaceSetSleepTimeThreshold(world->getSpace(), 0.5);
    steps(1);
    EXPECT_TRUE(body->isSleeping());
    steps(5);
    EXPECT_TRUE(body->isSleeping());
    body->activate();
    EXPECT_FALSE(body->isSleeping());
    // With sleeping enabled in the space, the same call works at once, without a step.
    body->sleep();
    EXPECT_TRUE(body->isSleeping());

    // Friction wakes the body, elasticity leaves it asleep.
    CCPhysicsShape* shape = static_cast<CCPhysicsShape*>(body->getShapes()->objectAtIndex(0));
    shape->setElasticity(0.4f);
    EXPECT_TRUE(body->isSleeping());
    shape->setFriction(0.4f);
    EXPECT_FALSE(body->isSleeping());
}

TEST_F(PhysicsBodyTest, RemoveSelfAlwaysUnbindsARegisteredBody)
{
    CCPhysicsBody* body = box(0, 0);
    body->bind(CCNode::create());
    // With false passed as well, the node, the shapes and the entry in the world's list are gone
    // straight after the call.
    body->removeSelf(false);
    EXPECT_EQ(nullptr, body->getNode());
    EXPECT_EQ(0u, body->getShapes()->count());
    EXPECT_EQ(0u, world->getAllBodies()->count());
}

TEST_F(PhysicsBodyTest, JointsAreKeptAndBrokenOnBothBodies)
{
    CCPhysicsBody* hub = box(0, 0);
    CCPhysicsBody* a = box(20, 0);
    CCPhysicsBody* b = box(40, 0);
    CCPhysicsBody* c = box(60, 0);
    CCJoint* pinA = hub->pinJoint(a);
    hub->pinJoint(b);
    CCJoint* slide = hub->slideJoint(c, 0, 80);
    ASSERT_EQ(3u, hub->getJoints()->count());
    // A null partner and the body itself both yield an empty array, not a null one, so the count
    // can be read directly.
    EXPECT_EQ(1u, hub->getJointsWith(a)->count());
    EXPECT_EQ(0u, hub->getJointsWith(nullptr)->count());
    EXPECT_EQ(0u, hub->getJointsWith(hub)->count());
    // Adding a joint the body already has changes nothing: the count stays at 3.
    hub->addJoint(pinA);
    EXPECT_EQ(3u, hub->getJoints()->count());

    // Breaks both pins, to a and to b, and leaves the slide joint to c. Each broken joint must
    // also vanish from the list of the body at its other end.
    hub->breakJointByType(PIN_JOINT);
    ASSERT_EQ(1u, hub->getJoints()->count());
    EXPECT_EQ(slide, hub->getJoints()->objectAtIndex(0));
    EXPECT_EQ(0u, a->getJoints()->count());
    hub->pinJoint(a);
    hub->breakAllJoints();
    for (CCPhysicsBody* body : {hub, a, b, c})
        EXPECT_EQ(0u, body->getJoints()->count());
    // Empty joint lists do not prove that Chipmunk let go of the constraints, so those left in the
    // space are counted too. The counter travels through the callback's void pointer.
    int constraints = 0;
    cpSpaceEachConstraint(
        world->getSpace(), [](cpConstraint*, void* n) { ++*static_cast<int*>(n); }, &constraints);
    EXPECT_EQ(0, constraints);
}

TEST_F(PhysicsBodyTest, ABodyHoldsAtMostMaxJointJoints)
{
    // One end has to be dynamic, since a joint between two static bodies is refused. All joints
    // link this same pair, which is allowed.
    CCPhysicsBody* hub = CCPhysicsBody::createStaticBody(world);
    CCPhysicsBody* other = CCPhysicsBody::create(world, 1, 1);
    for (int i = 0; i < CCPhysicsBody::MAX_JOINT; ++i)
        ASSERT_NE(nullptr, hub->pivotJoint(other)) << i;
    EXPECT_TRUE(engine->asserts.empty());
    // The first 1024 joints raise no assertion. The next one returns null, is reported, and leaves
    // the count at 1024.
    EXPECT_EQ(nullptr, hub->pivotJoint(other));
    EXPECT_TRUE(asserted("body's joints count reach the MAX_JOINT:1024"));
    EXPECT_EQ(1024u, hub->getJoints()->count());
    hub->breakAllJoints();
    EXPECT_EQ(0u, other->getJoints()->count());
}

TEST_F(PhysicsBodyTest, AJointBetweenTwoStaticBodiesIsRefused)
{
    // The library's solver aborts on a constraint between two bodies of infinite mass.
    CCPhysicsBody* a = CCPhysicsBody::createStaticBody(world);
    // A mass of 0 makes this box static.
    CCPhysicsBody* b = world->createBoxBody(0, 10, 10);
    world->addBody(a);
    EXPECT_EQ(nullptr, a->pinJoint(b));
    EXPECT_EQ(nullptr, b->pivotJoint(a));
    EXPECT_EQ(nullptr, a->dampedSpringJoint(b, 5, 1, 0.1));
    EXPECT_EQ(0u, a->getJoints()->count());
    // One static end is fine as long as the other body is dynamic.
    EXPECT_NE(nullptr, a->slideJoint(box(0, 0), 1, 6));
    // Runs the solver, which would abort if a refused constraint had still reached the space.
    world->step(1.0f / 60);
}

TEST_F(PhysicsBodyTest, ABodyIsNotBoundToWhatHoldsIt)
{
    CCNode* scene = CCNode::create();
    scene->addChild(world);
    CCNode* sprite = CCNode::create();
    world->addChild(sprite);
    CCPhysicsBody* body = box(0, 0);
    // The world owns its bodies and the scene owns the world, so a body owning either node would
    // close a ring that keeps itself alive. The sprite below the world is no such owner and is
    // accepted.
    for (CCNode* holder : {static_cast<CCNode*>(world), scene})
    {
        body->bind(holder);
        EXPECT_EQ(nullptr, body->getNode());
    }
    body->bind(sprite);
    EXPECT_EQ(sprite, body->getNode());
    // Removed and waiting for the step, a body is still the world's.
    CCPhysicsBody* waiting = box(0, 0);
    world->removeBody(waiting, true);
    waiting->bind(world);
    EXPECT_EQ(nullptr, waiting->getNode());
    // A body bound to its world before the world takes it.
    CCPhysicsBody* loose = CCPhysicsBody::createStaticBody(world);
    loose->bind(scene);
    // Here the binding came first, so the check falls to addBody, which leaves the body out of the
    // world.
    world->addBody(loose);
    EXPECT_FALSE(world->getAllBodies()->containsObject(loose));
    // Nor does the node a body holds take the body's world as a child.
    CCNode* held = CCNode::create();
    body->bind(held);
    // Takes the world from its old parent first, so that the null parent checked below can be put
    // down to the refused addChild.
    scene->removeChild(world, true);
    held->addChild(world);
    EXPECT_EQ(nullptr, world->getParent());

    // A node that only the bound node keeps alive takes its place (a transition holds its
    // scenes so).
    struct Holder : CCNode
    {
        // An owned reference: the destructor releases it, so inner dies with its Holder unless
        // something else has retained it.
        CCNode* kept = nullptr;
        ~Holder() override { kept->release(); }
    };
    Holder* only = new Holder();
    only->init();
    only->kept = new CCNode();
    only->kept->init();
    CCNode* inner = only->kept;
    body->bind(only);
    // From here the body holds the last reference to the Holder, and the Holder the last one to
    // inner.
    only->release();
    // The new node must be retained before the old one is released, or the Holder's destructor
    // would free inner too early. Its count goes from 1 to 2 and back to 1, the body being the
    // remaining owner.
    body->bind(inner);
    EXPECT_EQ(inner, body->getNode());
    EXPECT_EQ(1u, inner->retainCount());
}

TEST_F(PhysicsBodyTest, ShapesOutsideTheLibrarysLimitsAreRefused)
{
    CCPhysicsBody* body = CCPhysicsBody::createStaticBody(world);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(nullptr, body->addCircleShape(-1, 0, 0));
    EXPECT_EQ(nullptr, body->addCircleShape(1, nan, 0));
    EXPECT_EQ(nullptr, body->addSegmentShape(CCPoint(0, 0), CCPoint(1, 1), -2));
    EXPECT_EQ(nullptr, body->addBoxShape(10, -10, 0, 0));
    // Negating both sides turns the rectangle by half a turn and keeps the order of its corners,
    // whereas one negative side, as above, mirrors it and reverses that order.
    EXPECT_NE(nullptr, body->addBoxShape(-10, -10, 0, 0));
    EXPECT_EQ(nullptr, body->addPolygonShape(static_cast<CCPointArray*>(nullptr), 0, 0));
    EXPECT_TRUE(asserted("CCPhysicsVectorArray::initWithCCPointArray() - can't convert empty array"));
    EXPECT_EQ(1u, body->getShapes()->count());
}

// A shape the script keeps may outlive its place on the body, and the body itself, whose rigid
// body the library frees: the shape's setters, whose library calls read that rigid body, are
// refused from then on, and its getters read what it had.
TEST_F(PhysicsBodyTest, AShapeKeptPastItsPlaceOnTheBodyRefusesItsSetters)
{
    const struct
    {
        const char* how;
        // One way for the shape to leave its body. The lambdas capture nothing, so they convert to
        // this plain function pointer.
        void (*leave)(CCPhysicsBody* body, CCPhysicsShape* shape);
    } cases[] = {
        {"removeShape", [](CCPhysicsBody* body, CCPhysicsShape* shape) { body->removeShape(shape); }},
        {"removeShapeAtIndex", [](CCPhysicsBody* body, CCPhysicsShape*) { body->removeShapeAtIndex(0); }},
        {"removeAllShape", [](CCPhysicsBody* body, CCPhysicsShape*) { body->removeAllShape(); }},
        {"removeSelf", [](CCPhysicsBody* body, CCPhysicsShape*) { body->removeSelf(true); }},
        {"the body's end", [](CCPhysicsBody* body, CCPhysicsShape*) { body->getWorld()->removeBody(body); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        CCPhysicsBody* body = box(0, 0);
        CCPhysicsShape* shape = static_cast<CCPhysicsShape*>(body->getShapes()->objectAtIndex(0));
        // Keeps the shape alive after the body drops it; the release at the end of the loop
        // balances this.
        shape->retain();
        // Set while the shape is still attached, so that a refused 32 later can be told from the 4
        // that must remain.
        shape->setCollisionLayers(4);
        EXPECT_EQ(body, shape->getBody());
        c.leave(body, shape);
        // Empties the pool and then steps, so that removals waiting for either are complete before
        // the shape is examined.
        drain();
        steps(1);
        EXPECT_EQ(nullptr, shape->getBody());
        StdoutCapture out;
        shape->setCollisionLayers(32);
        shape->setFriction(0.5f);
        shape->setCollisionType(7);
        const std::string log = out.finish();
        EXPECT_NE(std::string::npos,
                  log.find("CCPhysicsShape::setCollisionLayers() - the shape has left its body; nothing is set"))
            << log;
        EXPECT_NE(std::string::npos, log.find("CCPhysicsShape::setFriction() - the shape has left its body")) << log;
        EXPECT_EQ(4, shape->getCollisionLayers());
        EXPECT_EQ(2, shape->getCollisionType());
        shape->release();
    }
}

}  // namespace
}  // namespace test
}  // namespace lantern
