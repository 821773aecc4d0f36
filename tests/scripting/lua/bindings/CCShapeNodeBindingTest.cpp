// Shape nodes driven from Lua: creation forms, the shared line settings and the per-shape
// settings, and the copies their getters return.

#include <gtest/gtest.h>

#include "TextureBindingFixture.h"

namespace {

// Adds nothing to the texture fixture beyond a suite name. The tests make shapes in Lua and
// compare their settings as text. Where several cases use one shape, it is a Lua global made by
// run() beforehand, and the cases change it in order.
class CCShapeNodeBindingTest : public lantern::test::TextureBindingTest
{
};

TEST_F(CCShapeNodeBindingTest, ShapesStartWithTheEngineDefaults)
{
    // The circle returns its settings in one list: black opaque lines of width 1, 32 segments, and
    // a stipple of 65535, which is all sixteen bits set. Local functions wrap the cases that need
    // statements, since each case has to be an expression.
    expectEval({
        {"(function() local c = CCCircleShape:create(5); local k = c:getLineColor() "
         "return luab.type(c), c:getRadius(), c:getSegments(), c:getAngle(), c:isDrawLineToCenter(), c:isFill(), "
         "k.r, k.g, k.b, k.a, c:getLineWidth(), c:getLineStipple(), c:isLineStippleEnabled() end)()",
         "CCCircleShape,5,32,0,false,false,0,0,0,1,1,65535,false"},
        {"CCCircleShape:create(5, true):isFill()", "true"},
        {"luab.type(CCPointShape:create())", "CCPointShape"},
        {"(function() local r = CCRectShape:create(CCSize(3, 4)); local s = r:getSize() "
         "return luab.type(r), s.width, s.height, r:isFill() end)()",
         "CCRectShape,3,4,false"},
        {"(function() local p = CCPointArray:create(2); p:add(ccp(0, 0)); p:add(ccp(4, 0)) "
         "local s = CCPolygonShape:create(p); return luab.type(s), s:isFill(), s:isClose() end)()",
         "CCPolygonShape,false,false"},
    });
}

TEST_F(CCShapeNodeBindingTest, SettersReachTheShapeAndGettersReturnCopies)
{
    // run() returns the error text, so an empty string means success. It is an assertion because
    // the cases below need c and r.
    ASSERT_EQ("", run("c = CCCircleShape:create(5); r = CCRectShape:create(CCSize(3, 4))"));
    // Writing 99 to the width of a fetched size leaves the rectangle at 3, as getSize() returns a
    // copy; only setSize() changes it, to 6 by 8.
    expectEval({
        {"(function() c:setLineColor(ccc4f(1, 0.5, 0.25, 0.5)); local k = c:getLineColor(); k.r = 0 "
         "local again = c:getLineColor(); return again.r, again.g, again.b, again.a end)()",
         "1,0.5,0.25,0.5"},
        {"(function() c:setLineWidth(2.5); c:setLineStippleEnabled(true); return c:getLineWidth(), "
         "c:isLineStippleEnabled() end)()",
         "2.5,true"},
        {"(function() c:setRadius(7); c:setAngle(90); c:setSegments(8); c:setDrawLineToCenter(true); c:setFill(true) "
         "return c:getRadius(), c:getAngle(), c:getSegments(), c:isDrawLineToCenter(), c:isFill() end)()",
         "7,90,8,true,true"},
        {"(function() local s = r:getSize(); s.width = 99; r:setFill(true); return r:getSize().width, r:isFill() end)()",
         "3,true"},
        {"(function() r:setSize(CCSize(6, 8)); return r:getSize().width, r:getSize().height end)()", "6,8"},
    });
}

TEST_F(CCShapeNodeBindingTest, LineStippleIsCutToSixteenBits)
{
    ASSERT_EQ("", run("c = CCCircleShape:create(5)"));
    // In this test code holds just the argument, which the loop puts into the Lua call. The result
    // is the value modulo 65536: 65536 gives 0, 65537 gives 1 and -1 gives 65535, while 43690 fits
    // and stays as it is.
    const Case cases[] = {{"65536", "0"}, {"-1", "65535"}, {"65537", "1"}, {"43690", "43690"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, eval(std::string("(function() c:setLineStipple(") + c.code +
                                   "); return c:getLineStipple() end)()"))
            << c.code;
}

TEST_F(CCShapeNodeBindingTest, PolygonKeepsThePointsItWasMadeWith)
{
    // The shape's outline is drawn from its own copy; changing the array later must not reach it.
    ASSERT_EQ("", run("p = CCPointArray:create(3); p:add(ccp(0, 0)); p:add(ccp(4, 0)); "
                      "p:add(ccp(4, 4)); s = CCPolygonShape:create(p); s:setClose(true); "
                      "p:remove(2); p:replace(ccp(100, 100), 0); "
                      "s:visit()"));
    // The array went from three points to two, while the shape made from it was still visited
    // without an error and kept its closed setting.
    EXPECT_EQ("true,2", eval("s:isClose(), p:count()"));
}

TEST_F(CCShapeNodeBindingTest, WrongArgumentsNameTheLuaFunction)
{
    using lantern::test::BindingScript;
    // Here expected is not the message itself but the four arguments for argError(), separated by
    // commas: function, argument number, type found and type wanted. None of them may contain a
    // comma.
    const Case cases[] = {
        {"CCCircleShape:create()", "create,2,[no object],number"},
        {"CCCircleShape:create('x', true)", "create,2,string,number"},
        {"CCRectShape:create(nil)", "create,2,nil,value"},
        {"CCPolygonShape:create(nil)", "create,2,nil,CCPointArray"},
        {"CCPointShape:create(1)", "create,2,number,[no object]"},
        {"CCCircleShape:create(1):setLineStipple(nil)", "setLineStipple,2,nil,number"},
    };
    for (const Case& c : cases)
    {
        std::string parts[4];
        std::string spec = c.expected;
        for (int i = 0, from = 0; i < 4; ++i)
        {
            // For 'create,2,nil,value' the first three turns stop at a comma and the fourth finds
            // none, so it takes the rest of the string.
            const size_t comma = spec.find(',', from);
            parts[i] = spec.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            // After the last part comma is npos, and adding 1 wraps it to 0; the loop ends there,
            // so that position is not used.
            from = static_cast<int>(comma + 1);
        }
        EXPECT_EQ(BindingScript::argError(parts[0], std::stoi(parts[1]), parts[2], parts[3]), eval(c.code)) << c.code;
    }
}

}  // namespace
