/*
 * Checks the vector wrapper's angle conventions and arithmetic with small numbers that can be
 * worked out by hand.
 */
#include <gtest/gtest.h>

#include "cocoa/CCAutoreleasePool.h"
#include "external/chipmunk/lantern_support/CCPhysicsVector.h"

namespace lantern {
namespace test {
namespace {

class PhysicsVectorTest : public ::testing::Test
{
protected:
    // Releases the vectors the create functions put in the pool.
    void TearDown() override { CCPoolManager::purgePoolManager(); }

    static void expectValue(CCPhysicsVector* v, float x, float y)
    {
        float vx = 0, vy = 0;
        v->getValue(&vx, &vy);
        EXPECT_NEAR(x, vx, 1e-6f);
        EXPECT_NEAR(y, vy, 1e-6f);
    }
};

TEST_F(PhysicsVectorTest, AnglesRunCounterClockwiseAndRotationsClockwise)
{
    // 90 degrees clockwise points down, (0, -1), while the same angle in radians counter-clockwise
    // points up, (0, 1).
    CCPhysicsVector* r = CCPhysicsVector::createForRotation(90);
    expectValue(r, 0, -1);
    EXPECT_FLOAT_EQ(90.0f, r->rotation());
    CCPhysicsVector* a = CCPhysicsVector::createForAngle(1.5707964f);
    expectValue(a, 0, 1);
    EXPECT_FLOAT_EQ(1.5707964f, a->angle());
}

TEST_F(PhysicsVectorTest, ArithmeticOfThreeFour)
{
    CCPhysicsVector* v = CCPhysicsVector::create(3, 4);
    EXPECT_FLOAT_EQ(5.0f, v->length());
    EXPECT_FLOAT_EQ(25.0f, v->lengthsq());
    EXPECT_FLOAT_EQ(7.0f, v->sum());
    expectValue(v->perp(), -4, 3);
    expectValue(v->rperp(), 4, -3);
    // perp and rperp return new vectors, so v must still be (3, 4).
    expectValue(v, 3, 4);
    // 3 × 1 + 4 × 2 = 11, and the cross product is 3 × 2 - 4 × 1 = 2.
    EXPECT_FLOAT_EQ(11.0f, v->dot(1, 2));
    EXPECT_FLOAT_EQ(2.0f, v->cross(1, 2));
    EXPECT_FLOAT_EQ(5.0f, v->dist(CCPhysicsVector::create(0, 0)));
    EXPECT_TRUE(v->equal(3, 4));

    // The in-place operations change the vector itself.
    v->rotate(0, 1);
    expectValue(v, -4, 3);
    v->add(4, -3);
    expectValue(v, 0, 0);
    // (0, 0) minus (1, 2) is (-1, -2), negated (1, 2), doubled (2, 4).
    v->sub(CCPhysicsVector::create(1, 2));
    v->negate();
    v->multi(2);
    expectValue(v, 2, 4);
}

}  // namespace
}  // namespace test
}  // namespace lantern
