/*
 * Checks the small maths helpers the skeleton code builds on: angle wrapping, matrix inversion,
 * moving a transform into its parent's space and easing. Each test feeds in plain values and
 * compares with numbers worked out by hand or, for the matrix, with a round trip. The angles are
 * in radians throughout.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "extensions/BoneKit/utils/DBGeometry.h"
#include "extensions/BoneKit/utils/EaseValue.h"
#include "extensions/BoneKit/utils/TransformUtil.h"

using namespace boneKit;

TEST(TransformUtilTest, FormatRadianWrapsIntoHalfTurns)
{
    struct Case
    {
        float angle;
        float expected;
    };
    // Whole turns are taken off until the angle lies within half a turn either way: 7 becomes
    // 0.7168 and 20 turns plus 1 becomes 1. Both ends of the range, pi and -pi, stay as they are.
    const std::vector<Case> cases = {
        {4, 4 - 6.2831855f},
        {-4, 6.2831855f - 4},
        {7, 0.7168145f},
        {3.1415927f, 3.1415927f},
        {-3.1415927f, -3.1415927f},
        {0, 0},
        {20 * 6.2831855f + 1, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.expected, TransformUtil::formatRadian(c.angle), 1e-5f) << c.angle;
    }
    EXPECT_FLOAT_EQ(-2.2831855f, TransformUtil::formatRadian(4));
    EXPECT_TRUE(std::isnan(TransformUtil::formatRadian(NAN)));
}

TEST(TransformUtilTest, MatrixInvert)
{
    const Matrix inverse = MatrixInvert(__MatrixMake(2, 0, 0, 2, 10, 20));
    // The matrix maps x to 2x + 10, so its inverse is 0.5x - 5; likewise 0.5y - 10 for y.
    const float expected[] = {0.5f, 0, 0, 0.5f, -5, -10};
    const float got[] = {inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty};
    for (int i = 0; i < 6; i++)
    {
        EXPECT_FLOAT_EQ(expected[i], got[i]) << i;
    }

    // A rotation by a quarter turn and a translation: the inverse maps the image back.
    Matrix m;
    DBTransform t;
    t.setRotation(TransformUtil::HALF_PI);
    t.x = 3;
    t.y = 4;
    transformToMatrix(t, m);
    const Matrix back = MatrixInvert(m);
    // x draws on a, c and tx, and y on b, d and ty; the way back below has to use the same layout.
    const float x = m.a * 1 + m.c * 2 + m.tx;
    const float y = m.b * 1 + m.d * 2 + m.ty;
    EXPECT_NEAR(1, back.a * x + back.c * y + back.tx, 1e-5f);
    EXPECT_NEAR(2, back.b * x + back.d * y + back.ty, 1e-5f);
}

TEST(TransformUtilTest, TransformPointWithParent)
{
    DBTransform parent;
    parent.x = 10;
    parent.scaleX = 2;
    parent.scaleY = 2;
    parent.skewX = 0.3f;
    parent.skewY = 0.3f;
    DBTransform child;
    child.x = 15;
    child.skewX = 0.5f;
    child.skewY = 0.5f;
    child.scaleX = 3;

    // Without the rotation only offset and scale are at work: (15 - 10) / 2 = 2.5.
    DBTransform unrotated = parent;
    unrotated.setRotation(0);
    DBTransform moved = child;
    TransformUtil::transformPointWithParent(moved, unrotated);
    EXPECT_FLOAT_EQ(2.5f, moved.x) << "the parent's scale divides the position";
    EXPECT_FLOAT_EQ(0, moved.y);
    EXPECT_FLOAT_EQ(3, moved.scaleX) << "scales are kept";

    TransformUtil::transformPointWithParent(child, parent);
    // Skews are subtracted, 0.5 - 0.3, and not affected by the parent's scale.
    EXPECT_FLOAT_EQ(0.2f, child.skewX);
    EXPECT_FLOAT_EQ(0.2f, child.skewY);
    // (5, 0) rotated back by 0.3 and halved.
    EXPECT_NEAR(2.5 * std::cos(0.3), child.x, 1e-5);
    EXPECT_NEAR(-2.5 * std::sin(0.3), child.y, 1e-5);
}

TEST(TransformUtilTest, EaseValue)
{
    struct Case
    {
        float value;
        float easing;
        float expected;
    };
    // Easing 0 is linear, 1 a sine, -1 a cosine and 2 a cosine at both ends. A fraction blends
    // with the linear value: 0.5 at the midpoint gives 0.5 + 0.5 * (0.7071 - 0.5), about 0.604.
    const std::vector<Case> cases = {
        {0.5f, 0, 0.5f},
        {0.5f, 1, static_cast<float>(std::sin(0.7853982))},
        {0.5f, 2, 0.5f},
        {0.25f, 2, static_cast<float>(0.5 * (1 - std::cos(0.7853982)))},
        {0.5f, -1, static_cast<float>(1 - std::cos(0.7853982))},
        {0.5f, 0.5f, 0.5f + 0.5f * static_cast<float>(std::sin(0.7853982) - 0.5)},
        {1, 1, 1},
        {0, -1, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.expected, getEaseValue(c.value, c.easing), 1e-6f) << c.value << " " << c.easing;
    }
}
