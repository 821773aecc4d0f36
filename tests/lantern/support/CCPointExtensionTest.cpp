/*
 * Checks the point geometry helpers and the colour conversions with values worked out by hand,
 * chiefly at their edges: reversed bounds, degenerate or parallel lines, rounding in angles and
 * colour components out of range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ccTypes.h"
#include "support/CCPointExtension.h"

using namespace lantern;

TEST(PointExtensionTest, Clampf)
{
    struct Case { float v, lo, hi, want; };
    const Case cases[] = {
        {5, 10, 0, 5},  // bounds swapped first
        {-1, 0, 10, 0},
        {10, 0, 10, 10},
        {11, 0, 10, 10},
        {3, 0, 10, 3},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(clampf(c.v, c.lo, c.hi), c.want) << c.v << " in " << c.lo << ".." << c.hi;
    }
    // Each axis is clamped on its own: -3 rises to 0 and 30 falls to 20.
    CCPoint p = ccpClamp(CCPoint(-3, 30), CCPoint(0, 0), CCPoint(10, 20));
    EXPECT_EQ(p.x, 0.f);
    EXPECT_EQ(p.y, 20.f);
}

TEST(PointExtensionTest, LineIntersection)
{
    // 42 is a marker no case here yields, so an untouched output can be told from one set to 0.
    float s = 42, t = 42;
    // A equals B: false, S and T untouched.
    EXPECT_FALSE(ccpLineIntersect(ccp(1, 1), ccp(1, 1), ccp(0, 0), ccp(1, 0), &s, &t));
    EXPECT_EQ(s, 42.f);
    EXPECT_EQ(t, 42.f);
    // Parallel distinct lines.
    EXPECT_FALSE(ccpLineIntersect(ccp(0, 0), ccp(1, 0), ccp(0, 1), ccp(1, 1), &s, &t));
    // The same line twice: true with S = T = 0.
    EXPECT_TRUE(ccpLineIntersect(ccp(0, 0), ccp(2, 2), ccp(0, 0), ccp(2, 2), &s, &t));
    EXPECT_EQ(s, 0.f);
    EXPECT_EQ(t, 0.f);
    CCPoint same = ccpIntersectPoint(ccp(3, 4), ccp(5, 6), ccp(3, 4), ccp(5, 6));
    // S is 0 for identical lines, so the point returned is the first one given.
    EXPECT_TRUE(same.equals(ccp(3, 4)));

    // Crossing lines.
    EXPECT_TRUE(ccpLineIntersect(ccp(0, 0), ccp(4, 0), ccp(1, -1), ccp(1, 3), &s, &t));
    // The lines meet at (1, 0): a quarter of the way from x 0 to 4, and a quarter from y -1 to 3.
    EXPECT_FLOAT_EQ(s, 0.25f);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_TRUE(ccpIntersectPoint(ccp(0, 0), ccp(4, 0), ccp(1, -1), ccp(1, 3)).equals(ccp(1, 0)));
    EXPECT_TRUE(ccpIntersectPoint(ccp(0, 0), ccp(1, 0), ccp(0, 1), ccp(1, 1)).equals(CCPointZero));

    // Segments: bounds included, lines meeting outside the segments are no hit.
    EXPECT_TRUE(ccpSegmentIntersect(ccp(0, 0), ccp(2, 0), ccp(2, -1), ccp(2, 1)));
    EXPECT_FALSE(ccpSegmentIntersect(ccp(0, 0), ccp(2, 0), ccp(3, -1), ccp(3, 1)));
}

TEST(PointExtensionTest, UnsignedAngle)
{
    EXPECT_FLOAT_EQ(ccpAngle(ccp(1, 0), ccp(0, -3)), static_cast<float>(M_PI / 2));
    EXPECT_EQ(ccpAngle(ccp(1, 0), ccp(2, 0)), 0.f);
    EXPECT_FLOAT_EQ(ccpAngle(ccp(1, 0), ccp(-2, 0)), static_cast<float>(M_PI));
    // Parallel vectors whose unit dot rounds past 1 still give a small angle, never NaN.
    for (int i = 1; i < 200; ++i)
    {
        CCPoint v(i * 0.37f, i * 0.11f + 1);
        float angle = ccpAngle(v, v * 3.f);
        // acos is steep near 1: a dot product one float step below it already gives about 3.5e-4,
        // hence a bound of 1e-3 rather than zero.
        EXPECT_TRUE(angle >= 0.f && angle < 1e-3f) << i << ": " << angle;
    }
    // The unsigned form gave +pi/2 for this pair; the sign marks a clockwise turn.
    EXPECT_FLOAT_EQ(ccpAngleSigned(ccp(1, 0), ccp(0, -3)), static_cast<float>(-M_PI / 2));
}

TEST(ColourTest, Conversions)
{
    struct Case { float f; uint8_t b; };
    // Components are multiplied by 255 and truncated: 0.5 gives 127.5, so 127. 2.0 gives 510,
    // whose low byte is 254, as there is no clamping.
    const Case cases[] = {{0.5f, 127}, {1.0f, 255}, {0.999f, 254}, {0.f, 0}, {2.0f, 254}};
    for (const Case& c : cases)
    {
        ccColor4B b = ccc4BFromccc4F(ccc4f(c.f, c.f, c.f, c.f));
        EXPECT_EQ(b.r, c.b) << c.f;
        EXPECT_EQ(b.a, c.b) << c.f;
    }
    ccColor4F f = ccc4FFromccc3B(ccc3(255, 0, 51));
    EXPECT_EQ(f.a, 1.0f);
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_TRUE(ccc4FEqual(ccc4FFromccc4B(ccc4(255, 255, 255, 0)), ccc4f(1, 1, 1, 0)));
    EXPECT_TRUE(ccc3BEqual(ccWHITE, ccc3(255, 255, 255)));
    EXPECT_FALSE(ccc3BEqual(ccGRAY, ccBLACK));
    // Four vertices of 24 bytes: 12 for position, 4 for colour and 8 for texture coordinates, with
    // no padding.
    EXPECT_EQ(sizeof(ccV3F_C4B_T2F_Quad), 96u);
    EXPECT_EQ(sizeof(ccColorTexVertex2F), 20u);
    EXPECT_EQ(sizeof(ccQuad3), 48u);
}
