/*
 * Checks the 2D affine functions against results worked out by hand: joining, inverting,
 * translating, rotating, bounding a rectangle and filling a 4x4 matrix. A point maps as x' = a*x +
 * c*y + tx and y' = b*x + d*y + ty, and the expected numbers follow from that. Concat applies its
 * first argument first, while Translate and Rotate put the new step ahead of the transform they
 * are given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "cocoa/CCAffineTransform.h"

using namespace lantern;

namespace {
void expectTransform(const CCAffineTransform& t, const CCAffineTransform& want, float tol = 1e-5f)
{
    EXPECT_NEAR(t.a, want.a, tol);
    EXPECT_NEAR(t.b, want.b, tol);
    EXPECT_NEAR(t.c, want.c, tol);
    EXPECT_NEAR(t.d, want.d, tol);
    EXPECT_NEAR(t.tx, want.tx, tol);
    EXPECT_NEAR(t.ty, want.ty, tol);
}
}  // namespace

TEST(AffineTransformTest, ConcatAndInvertAgainstHandValues)
{
    const CCAffineTransform t1 = CCAffineTransformMake(2, 0, 0, 3, 5, 7);  // scale then move
    const CCAffineTransform t2 = CCAffineTransformMake(0, 1, -1, 0, 1, 0); // quarter turn, move x
    // (x, y) -> t1 -> (2x + 5, 3y + 7) -> t2 -> (-(3y + 7) + 1, 2x + 5)
    CCAffineTransform c = CCAffineTransformConcat(t1, t2);
    expectTransform(c, CCAffineTransformMake(0, 2, -3, 0, -6, 5));
    // With c this is x = -3*1 - 6 = -9 and y = 2*1 + 5 = 7, the same as going through t1 to (7,
    // 10) and then t2.
    CCPoint p = CCPointApplyAffineTransform(CCPoint(1, 1), c);
    EXPECT_FLOAT_EQ(p.x, -9.f);
    EXPECT_FLOAT_EQ(p.y, 7.f);

    expectTransform(CCAffineTransformConcat(CCAffineTransformIdentity, t1), t1);
    expectTransform(CCAffineTransformConcat(t1, CCAffineTransformIdentity), t1);

    // Inverse of t1: (x - 5) / 2, (y - 7) / 3.
    CCAffineTransform inv = CCAffineTransformInvert(t1);
    expectTransform(inv, CCAffineTransformMake(0.5f, 0, 0, 1.f / 3, -2.5f, -7.f / 3));
    expectTransform(CCAffineTransformConcat(c, CCAffineTransformInvert(c)), CCAffineTransformIdentity);

    // The determinant is 1*4 - 2*2 = 0, so there is no inverse. The call still returns, and a
    // caller has to test for non-finite members.
    CCAffineTransform singular = CCAffineTransformInvert(CCAffineTransformMake(1, 2, 2, 4, 0, 0));
    EXPECT_FALSE(std::isfinite(singular.a));
}

TEST(AffineTransformTest, TranslateAndRotateApplyBefore)
{
    // A scale by 2 translated by (1, 0) moves its translation by (2, 0).
    CCAffineTransform t = CCAffineTransformTranslate(CCAffineTransformMake(2, 0, 0, 2, 0, 0), 1, 0);
    EXPECT_FLOAT_EQ(t.tx, 2.f);
    EXPECT_FLOAT_EQ(t.ty, 0.f);

    CCAffineTransform r = CCAffineTransformRotate(CCAffineTransformIdentity, static_cast<float>(M_PI / 2));
    CCPoint p = CCPointApplyAffineTransform(CCPoint(1, 0), r);
    EXPECT_NEAR(p.x, 0.f, 1e-6);
    EXPECT_NEAR(p.y, 1.f, 1e-6);
}

TEST(AffineTransformTest, RectBoundingBox)
{
    const CCRect r(0, 0, 2, 2);
    EXPECT_TRUE(CCRectApplyAffineTransform(r, CCAffineTransformIdentity).equals(r));

    // The corners turn to (0, 0), (h, h), (-h, h) and (0, 2h), so the box starts at x = -h and is
    // 2h wide and high.
    CCRect rotated = CCRectApplyAffineTransform(
        r, CCAffineTransformRotate(CCAffineTransformIdentity, static_cast<float>(M_PI / 4)));
    const float h = std::sqrt(2.f);
    EXPECT_NEAR(rotated.origin.x, -h, 1e-5);
    EXPECT_NEAR(rotated.origin.y, 0.f, 1e-5);
    EXPECT_NEAR(rotated.size.width, 2 * h, 1e-5);
    EXPECT_NEAR(rotated.size.height, 2 * h, 1e-5);

    // A negative width comes back normalised: x runs from -4 to 0, so the origin moves and the
    // size turns positive.
    CCRect flipped = CCRectApplyAffineTransform(CCRect(0, 0, -4, 2), CCAffineTransformIdentity);
    EXPECT_TRUE(flipped.equals(CCRect(-4, 0, 4, 2)));
}

TEST(AffineTransformTest, ToGLMatrix)
{
    float m[16];
    CGAffineToGL(CCAffineTransformIdentity, m);
    // Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.f : 0.f) << i;
    }
    // The layout is column by column: a and b open the first column, c and d the second, and the
    // translation sits in the last one, from index 12.
    CGAffineToGL(CCAffineTransformMake(1, 2, 3, 4, 5, 6), m);
    EXPECT_EQ(m[0], 1.f);
    EXPECT_EQ(m[1], 2.f);
    EXPECT_EQ(m[4], 3.f);
    EXPECT_EQ(m[5], 4.f);
    EXPECT_EQ(m[12], 5.f);
    EXPECT_EQ(m[13], 6.f);
    EXPECT_EQ(m[14], 0.f);
}
