/*
 * Pins down the edge behavior of points, sizes and rects: where equality stops, what the zero
 * vector gives, and whether touching edges count. Most tests are tables of inputs with the
 * expected answer, traced by their values so a failing row can be told apart. The division test
 * alone installs the recording script engine, and removes it again itself as there is no fixture.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "cocoa/CCGeometry.h"
#include "support/RecordingScriptEngine.h"

using namespace lantern;

TEST(GeometryTest, PointAndSizeEqualityIsStrictBelowEpsilon)
{
    struct Case { float dx; bool equal; };
    const float eps = FLT_EPSILON;
    const Case cases[] = {
        {0.f, true},
        {eps * 0.5f, true},
        {eps, false},  // a difference of exactly epsilon is not equal
        {eps * 2.f, false},
        {-eps * 0.5f, true},
    };
    // The offset is put in one coordinate at a time, so x, y, width and height are each shown to
    // be compared.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dx);
        EXPECT_EQ(CCPoint(0, 0).equals(CCPoint(c.dx, 0)), c.equal);
        EXPECT_EQ(CCPoint(0, 0).equals(CCPoint(0, c.dx)), c.equal);
        EXPECT_EQ(CCSize(0, 0).equals(CCSize(c.dx, 0)), c.equal);
        EXPECT_EQ(CCSize(0, 0).equals(CCSize(0, c.dx)), c.equal);
    }
    EXPECT_TRUE(CCRect(1, 2, 3, 4).equals(CCRect(1, 2, 3, 4)));
    // Just the height differs, so a comparison that skipped the last field would fail here.
    EXPECT_FALSE(CCRect(1, 2, 3, 4).equals(CCRect(1, 2, 3, 4.5f)));
}

TEST(GeometryTest, FuzzyEqualsIncludesItsBounds)
{
    CCPoint p(1.f, 2.f);
    EXPECT_TRUE(p.fuzzyEquals(CCPoint(1.f, 2.f), 0.f));
    // 1 + FLT_EPSILON is the next float above 1, the smallest excess that a tolerance of 0 has to
    // refuse.
    EXPECT_FALSE(p.fuzzyEquals(CCPoint(1.f + FLT_EPSILON, 2.f), 0.f));
    // Both coordinates differ by exactly 0.5, a value floats hold exactly; in the next row y
    // differs by 0.75.
    EXPECT_TRUE(p.fuzzyEquals(CCPoint(1.5f, 1.5f), 0.5f));
    EXPECT_FALSE(p.fuzzyEquals(CCPoint(1.5f, 2.75f), 0.5f));
}

TEST(GeometryTest, NormalizeAndAnglesOfTheZeroVector)
{
    // The zero vector normalizes to the unit x vector, so callers get a usable direction instead
    // of NaN.
    CCPoint n = CCPointZero.normalize();
    EXPECT_EQ(n.x, 1.f);
    EXPECT_EQ(n.y, 0.f);
    // The zero vector measures from the x axis.
    EXPECT_FLOAT_EQ(CCPointZero.getAngle(CCPoint(0, 5)), static_cast<float>(M_PI / 2));
    EXPECT_FLOAT_EQ(CCPoint(1, 0).getAngle(CCPoint(0, -1)), static_cast<float>(-M_PI / 2));
    EXPECT_EQ(CCPoint(2, 2).getAngle(CCPoint(3, 3)), 0.f);
    // The offset from the pivot is (1, 0); a quarter turn makes it (0, 1), and adding the pivot
    // back gives (1, 2).
    CCPoint r = CCPoint(2, 1).rotateByAngle(CCPoint(1, 1), static_cast<float>(M_PI / 2));
    EXPECT_NEAR(r.x, 1.f, 1e-6);
    EXPECT_NEAR(r.y, 2.f, 1e-6);
}

TEST(GeometryTest, DivisionByZeroIsReportedAndGivesZero)
{
    auto* engine = test::RecordingScriptEngine::install();
    // The failure is reported through the engine and the call still returns, with a zero point in
    // place of infinities.
    CCPoint q = CCPoint(3, 4) / 0.f;
    ASSERT_EQ(engine->asserts.size(), 1u);
    EXPECT_EQ(engine->asserts[0], "CCPoint division by 0.");
    EXPECT_TRUE(q.equals(CCPointZero));
    CCPoint h = CCPoint(3, 4) / 2.f;
    EXPECT_TRUE(h.equals(CCPoint(1.5f, 2.f)));
    test::RecordingScriptEngine::uninstall();
}

TEST(GeometryTest, RectContainmentIncludesEveryEdge)
{
    const CCRect r(0, 0, 10, 20);
    struct Case { CCPoint p; bool inside; };
    const Case cases[] = {
        {{0, 0}, true},   {{10, 20}, true}, {{10, 0}, true},  {{0, 20}, true},
        {{5, 10}, true},  {{-0.001f, 5}, false}, {{10.001f, 5}, false},
        {{5, 20.001f}, false}, {{5, -0.001f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(r.containsPoint(c.p), c.inside);
    }
    // A negative width contains no point, not even its origin.
    EXPECT_FALSE(CCRect(0, 0, -10, 10).containsPoint(CCPoint(-5, 5)));
    EXPECT_FALSE(CCRect(0, 0, -10, 10).containsPoint(CCPoint(0, 5)));
}

TEST(GeometryTest, RectIntersection)
{
    const CCRect r(0, 0, 10, 10);
    struct Case { CCRect other; bool hit; };
    const Case cases[] = {
        {{5, 5, 10, 10}, true},
        {{10, 0, 5, 5}, true},    // shares the right edge
        {{0, 10, 5, 5}, true},    // shares the top edge
        {{10, 10, 1, 1}, true},   // shares a corner
        {{10.5f, 0, 5, 5}, false},
        {{0, -5.5f, 5, 5}, false},
        {{2, 2, 1, 1}, true},     // inside
        {{-5, -5, 30, 30}, true}, // around
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.other.origin.x << "," << c.other.origin.y);
        EXPECT_EQ(r.intersectsRect(c.other), c.hit);
        // The test is repeated with the rects swapped, since the answer must not depend on which
        // one is asked.
        EXPECT_EQ(c.other.intersectsRect(r), c.hit);
    }
}

TEST(GeometryTest, MergeAndMidpoints)
{
    CCRect r(5, 5, 10, 10);
    // An empty rect is not neutral: it counts as the point (0, 0), so a rect spanning 5 to 15
    // grows to span 0 to 15.
    r.merge(CCRectZero);
    EXPECT_TRUE(r.equals(CCRect(0, 0, 15, 15)));

    CCRect a(0, 0, 2, 2);
    // The spans are x 0..2 with -1..0 and y 0..2 with 3..7. Their union is -1..2 by 0..7, hence
    // width 3 and height 7, gap included.
    a.merge(CCRect(-1, 3, 1, 4));
    EXPECT_TRUE(a.equals(CCRect(-1, 0, 3, 7)));

    EXPECT_FLOAT_EQ(CCRect(1, 2, 4, 6).getMidX(), 3.f);
    EXPECT_FLOAT_EQ(CCRect(1, 2, 4, 6).getMidY(), 5.f);
}
