/*
 * Checks the joints that tie two physics bodies together: how they are created, what their getters
 * and setters do, and how they end. The fixture sets up two boxes without gravity, so what moves
 * them comes from joints or contacts. Joints are made through the bodies, then judged from three
 * sides: the joint object itself, each body's own joint list, and the constraints counted directly
 * in the Chipmunk space. Steps at the end of a test show that the world still runs after joints
 * were refused, broken or removed.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "external/chipmunk/lantern_support/CCPhysicsVector.h"
#include "external/chipmunk/lantern_support/constraints/CCDampedSpringJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCPinJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCPivotJoint.h"
#include "external/chipmunk/lantern_support/constraints/CCSlideJoint.h"
#include "support/TestHelpers.h"
#include "tests/external/chipmunk/lantern_support/PhysicsFixture.h"

namespace lantern {
namespace test {
namespace {

// Places the second box at (30, 40) from the first, a 3-4-5 triangle, so a joint between their
// centres is exactly 50 long.
class JointTest : public PhysicsFixture
{
protected:
    void SetUp() override
    {
        // The base must run first, since it creates the world that the next lines use.
        PhysicsFixture::SetUp();
        world->setGravity(0, 0);
        a = box(0, 0);
        b = box(30, 40);
    }

    // Counts what Chipmunk itself holds, not what the wrappers report. The callback is a plain
    // function pointer and can capture nothing, so the counter travels through the void pointer.
    int constraintsInSpace()
    {
        int n = 0;
        cpSpaceEachConstraint(
            world->getSpace(), [](cpConstraint*, void* count) { ++*static_cast<int*>(count); }, &n);
        return n;
    }

    CCPhysicsBody* a = nullptr;
    CCPhysicsBody* b = nullptr;
};

// Springs that make the step diverge would hand the library a body it aborts on: the bodies
// they pull stop where they were instead, and the world goes on.
TEST_F(JointTest, DivergingSpringsStopTheirBodiesAndTheWorldGoesOn)
{
    struct Case
    {
        const char* name;
        double stiffness;
        double damping;
    } cases[] = {{"stiff", 1e5, 0}, {"stiffest", 3e38, 0}, {"negative stiffness", -3e38, 0},
                 {"negatively damped", 100, -1e10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The pair starts 20 apart with a rest length of 10, so the spring is already stretched
        // and pulls from the first step. At y = 200 it is well away from the fixture's two boxes.
        CCPhysicsBody* p = box(0, 200);
        CCPhysicsBody* q = box(20, 200);
        StdoutCapture out;
        ASSERT_NE(nullptr, p->dampedSpringJoint(q, 10, c.stiffness, c.damping));
        // At the default 1/60 this is five seconds of simulated time, room for the divergence to
        // build up.
        steps(300);
        EXPECT_NE(std::string::npos, out.finish().find("a body's step diverged"));
        for (CCPhysicsBody* body : {p, q})
        {
            float vx = 0, vy = 0;
            body->getVelocity(&vx, &vy);
            EXPECT_TRUE(std::isfinite(body->getPositionX()) && std::isfinite(body->getPositionY()));
            EXPECT_TRUE(std::isfinite(vx) && std::isfinite(vy) && std::isfinite(body->getAngle()));
            // Removing each body with its joints keeps one case's spring out of the next.
            body->removeSelf(true);
        }
        steps(1);
    }
}

TEST_F(JointTest, KindsTypesAndParameters)
{
    CCPinJoint* pin = a->pinJoint(b);
    ASSERT_NE(nullptr, pin);
    EXPECT_EQ(PIN_JOINT, pin->getJointType());
    EXPECT_DOUBLE_EQ(50.0, pin->getDist());

    CCSlideJoint* slide = a->slideJoint(b, CCPhysicsVector::create(1, 0), CCPhysicsVector::create(0, 2), 10, 20);
    ASSERT_NE(nullptr, slide);
    EXPECT_EQ(SLIDE_JOINT, slide->getJointType());
    // The new maximum lies below the minimum of 10. It is taken as given, and the minimum is not
    // pulled down with it.
    slide->setMax(5);
    EXPECT_DOUBLE_EQ(5.0, slide->getMax());
    EXPECT_DOUBLE_EQ(10.0, slide->getMin());
    float x = 0, y = 0;
    slide->getAnchrB()->getValue(&x, &y);
    EXPECT_EQ(2.0f, y);
    slide->setAnchrA(CCPhysicsVector::create(3, 4));
    slide->getAnchrA()->getValue(&x, &y);
    EXPECT_EQ(3.0f, x);

    CCPivotJoint* single = a->pivotJoint(b, CCPhysicsVector::create(15, 20));
    ASSERT_NE(nullptr, single);
    EXPECT_EQ(PIVOT_JOINT, single->getJointType());
    // The pivot is given in world coordinates and stored relative to each body: (15, 20) seen from
    // b at (30, 40) is (-15, -20).
    single->getAnchrB()->getValue(&x, &y);
    EXPECT_FLOAT_EQ(-15.0f, x);
    EXPECT_FLOAT_EQ(-20.0f, y);
    EXPECT_EQ(PIVOT_JOINT, a->pivotJoint(b)->getJointType());
    CCDampedSpringJoint* spring = a->dampedSpringJoint(b, 50, 10, 1);
    ASSERT_NE(nullptr, spring);
    EXPECT_EQ(DAMPED_SPRING, spring->getJointType());
    // An infinite stiffness is refused with null and adds nothing to the space, so the count below
    // is five: one pin, one slide, two pivots and one spring.
    EXPECT_EQ(nullptr, a->dampedSpringJoint(b, 50, std::numeric_limits<double>::infinity(), 1));
    EXPECT_EQ(5, constraintsInSpace());
    steps(10);
}

TEST_F(JointTest, BrokenJointLeavesBothBodiesAndTheSpace)
{
    CCPinJoint* pin = a->pinJoint(b);
    // Breaking takes the joint away from its bodies, so the test holds its own reference to go on
    // asking the broken object.
    pin->retain();
    ASSERT_EQ(1u, a->getJointsWith(b)->count());
    pin->breakJoint();
    // A second break has to be harmless, as the joint has already let go of its bodies.
    pin->breakJoint();
    EXPECT_EQ(0u, a->getJointsWith(b)->count());
    EXPECT_EQ(0u, b->getJointsWith(a)->count());
    EXPECT_EQ(nullptr, pin->getBodyA());
    EXPECT_EQ(0, constraintsInSpace());
    EXPECT_DOUBLE_EQ(0.0, pin->getDist());
    // Its setters are refused: the constraint, which would wake both bodies, is gone.
    StdoutCapture out;
    pin->setDist(5);
    pin->setAnchrA(CCPhysicsVector::create(1, 1));
    const std::string log = out.finish();
    EXPECT_NE(std::string::npos, log.find("CCJoint::setDist() - the joint is broken or its world has ended")) << log;
    EXPECT_NE(std::string::npos, log.find("CCJoint::setAnchrA() - the joint is broken")) << log;
    pin->release();
    steps(2);
}

TEST_F(JointTest, DestroyingABodyBreaksItsJoints)
{
    // This body comes from create() and is not retained here, so emptying the autorelease pool
    // destroys it. Its joint must then vanish from the surviving body and from the space too.
    CCPhysicsBody* loose = CCPhysicsBody::create(world, 1, 1);
    ASSERT_NE(nullptr, loose->pinJoint(a));
    EXPECT_EQ(1, constraintsInSpace());
    drain();
    EXPECT_EQ(0u, a->getJoints()->count());
    EXPECT_EQ(0, constraintsInSpace());
    steps(2);
}

}  // namespace
}  // namespace test
}  // namespace lantern
