#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/CCVertex.h"
#include "support/ccUtils.h"

using namespace lantern;

namespace {
std::vector<std::pair<float, float>> strip(std::vector<CCPoint> pts, float stroke)
{
    std::vector<ccVertex2F> v(pts.size() * 2, vertex2(-99, -99));
    ccVertexLineToPolygon(pts.data(), stroke, v.data(), 0, static_cast<unsigned int>(pts.size()));
    std::vector<std::pair<float, float>> out;
    for (const auto& e : v)
    {
        out.emplace_back(e.x + 0.f, e.y + 0.f);  // -0 reads as 0
    }
    return out;
}
}  // namespace

TEST(VertexTest, LineToPolygon)
{
    EXPECT_EQ(strip({ccp(0, 0), ccp(10, 0)}, 2),
              (std::vector<std::pair<float, float>>{{0, -1}, {0, 1}, {10, -1}, {10, 1}}));
    // The straight joint's pair is first reversed, then untwisted back.
    EXPECT_EQ(strip({ccp(0, 0), ccp(10, 0), ccp(20, 0)}, 2),
              (std::vector<std::pair<float, float>>{{0, -1}, {0, 1}, {10, -1}, {10, 1}, {20, -1}, {20, 1}}));

    // A right angle takes the unturned midpoint direction (on the diagonal), its pair untwisted
    // so that vertex 2 stays on the side of vertex 0.
    auto right = strip({ccp(0, 0), ccp(10, 0), ccp(10, 10)}, 2);
    EXPECT_NEAR(right[2].first, 10 + 0.70710678f, 1e-5);
    EXPECT_NEAR(right[2].second, -0.70710678f, 1e-5);
    EXPECT_NEAR(right[3].first, 10 - 0.70710678f, 1e-5);
    EXPECT_NEAR(right[3].second, 0.70710678f, 1e-5);
    // A joint sharper than 70 degrees takes the turned midpoint direction.
    auto sharp = strip({ccp(0, 0), ccp(10, 0), ccp(0, 1)}, 2);
    EXPECT_NEAR(std::fabs(sharp[2].first - 10), 0.0499f, 1e-3);
    EXPECT_NEAR(std::fabs(sharp[2].second), 0.9988f, 1e-3);

    // One point, or none, writes nothing.
    std::vector<ccVertex2F> v(2, vertex2(-99, -99));
    CCPoint one = ccp(5, 5);
    ccVertexLineToPolygon(&one, 2, v.data(), 0, 1);
    ccVertexLineToPolygon(&one, 2, v.data(), 0, 0);
    EXPECT_EQ(v[0].x, -99.f);
}

TEST(VertexTest, LineIntersect)
{
    float t = 7;
    EXPECT_TRUE(ccVertexLineIntersect(0, 0, 2, 0, 1, -1, 1, 1, &t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    t = 7;
    EXPECT_FALSE(ccVertexLineIntersect(0, 0, 2, 0, 0, 1, 2, 1, &t));
    EXPECT_FALSE(ccVertexLineIntersect(1, 1, 1, 1, 0, 1, 2, 1, &t));
    EXPECT_EQ(t, 7.f);
}

TEST(UtilsTest, NextPOT)
{
    struct Case { unsigned long in, out; };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {1000, 1024}, {1024, 1024}, {1025, 2048},
                          {4294967296ul, 4294967296ul}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(ccNextPOT(c.in), c.out) << c.in;
    }
}
