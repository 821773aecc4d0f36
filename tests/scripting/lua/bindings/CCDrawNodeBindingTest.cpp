// The draw node driven from Lua: dots, segments and polygons, the polygon's vertex guards
// (a plain point holds one vertex, a fetchPoints result the whole run) and the blend function.

#include <gtest/gtest.h>

#include "TextureBindingFixture.h"

namespace {

// Each test starts with a draw node d, a fill and a border colour, and a 10 by 10 square of four
// points, all Lua globals. Here run gives back an empty string on success and the error text
// otherwise, so comparing with "" checks that a snippet finished. The square supplies a vertex run
// of known length, which the count checks are measured against.
class CCDrawNodeBindingTest : public lantern::test::TextureBindingTest
{
protected:
    void SetUp() override
    {
        lantern::test::TextureBindingTest::SetUp();
        // A fatal assertion is used because the test bodies rely on these globals; with one
        // missing, each later failure would only repeat this one.
        ASSERT_EQ("", run("d = CCDrawNode:create(); fill = ccc4f(1, 0, 0, 1); border = ccc4f(0, 1, 0, 1); "
                          "square = CCPointArray:create(4); square:add(ccp(0, 0)); square:add(ccp(10, 0)); "
                          "square:add(ccp(10, 10)); square:add(ccp(0, 10))"));
    }
};

TEST_F(CCDrawNodeBindingTest, ShapesAreAddedAndCleared)
{
    EXPECT_EQ("CCDrawNode", eval("luab.type(d)"));
    // The second visit draws the node after its shapes have been cleared, so an empty node must be
    // drawable too.
    EXPECT_EQ("", run("d:drawDot(ccp(5, 5), 2, fill); d:drawSegment(ccp(0, 0), ccp(9, 9), 1, border); "
                      "d:drawPolygon(square:fetchPoints(), square:count(), fill, 1, border); d:visit(); "
                      "d:clear(); d:visit()"));
    // A run stays readable after the array that made it is gone.
    EXPECT_EQ("", run("local pts = square:fetchPoints(); square:removeAll(); collectgarbage(); "
                      "d:drawPolygon(pts, 4, fill, 0, border); d:drawPolygon(pts, 2, fill, 0, border)"));
    EXPECT_EQ("", run("local b = d:getBlendFunc(); b.src = 1; local c = d:getBlendFunc(); assert(c.src ~= 1 or c.dst == 771)"));
    // The factors are read by two separate calls after the set, so they come from the node and not
    // from the local b.
    EXPECT_EQ("0,1", eval("(function() local b = ccBlendFunc(); b.src = 0; b.dst = 1; d:setBlendFunc(b); "
                          "return d:getBlendFunc().src, d:getBlendFunc().dst end)()"));
}

TEST_F(CCDrawNodeBindingTest, PolygonVerticesAreCheckedAgainstWhatTheArgumentHolds)
{
    // The checks come in order: vertices present, at least 2 asked for, then no more than the
    // argument holds. A count of -1 therefore fails the minimum and is not taken for a huge
    // number. A point from square:get(0) counts as 1 even though its array holds 4.
    const Case cases[] = {
        {"d:drawPolygon(nil, 3, fill, 1, border)", "error: no vertices in function 'drawPolygon'"},
        {"d:drawPolygon(square:fetchPoints(), 1, fill, 1, border)",
         "error: a polygon needs at least 2 points in function 'drawPolygon'"},
        {"d:drawPolygon(square:fetchPoints(), 0, fill, 1, border)",
         "error: a polygon needs at least 2 points in function 'drawPolygon'"},
        {"d:drawPolygon(ccp(1, 1), 2, fill, 1, border)",
         "error: count 2 exceeds the 1 points given in function 'drawPolygon'"},
        {"d:drawPolygon(square:fetchPoints(), 5, fill, 1, border)",
         "error: count 5 exceeds the 4 points given in function 'drawPolygon'"},
        {"d:drawPolygon(square:get(0), 3, fill, 1, border)",
         "error: count 3 exceeds the 1 points given in function 'drawPolygon'"},
        {"d:drawPolygon(square:fetchPoints(), -1, fill, 1, border)",
         "error: a polygon needs at least 2 points in function 'drawPolygon'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, eval(c.code)) << c.code;
    // Points and count are valid here, so only the nil fill colour can fail. It is argument 4,
    // after the receiver, the points and the count.
    EXPECT_EQ(lantern::test::BindingScript::argError("drawPolygon", 4, "nil", "value"),
              eval("d:drawPolygon(square:fetchPoints(), 4, nil, 1, border)"));
}

}  // namespace
