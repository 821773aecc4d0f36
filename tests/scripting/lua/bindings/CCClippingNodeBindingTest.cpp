// The clipping node tables driven from Lua.

#include <gtest/gtest.h>

#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

using namespace lantern;

namespace {

using ClippingBindingTest = test::SpriteBindingTest;

TEST_F(ClippingBindingTest, StencilNode)
{
    // nil is a valid stencil both for create() and for setStencil(), where it removes the current
    // one, but an object of another class is refused. The sprite's retain count is compared with
    // its value before the call, so the pool's reference does not matter and the difference of 1
    // is the node's own. Without a setter call the threshold is 1 and the clipping is not
    // inverted.
    const Case cases[] = {
        {"kind(CCClippingNode:create()), CCClippingNode:create():getStencil()", "CCClippingNode,nil"},
        {"CCClippingNode:create(nil):getStencil()", "nil"},
        // The stencil comes back as its own class and is held by the node.
        {"return (function() local s = CCSprite:create(DIR .. 'sheet.png'); local n = s:retainCount();"
         " local c = CCClippingNode:create(s); return kind(c:getStencil()), c:getStencil() == s,"
         " s:retainCount() - n end)()",
         "CCSprite,true,1"},
        {"return (function() local c = CCClippingNode:create(CCNode:create()); c:setStencil(nil);"
         " return c:getStencil() end)()",
         "nil"},
        {"return (function() local c = CCClippingNode:create();"
         " c:setAlphaThreshold(0.25); c:setInverted(true); return c:getAlphaThreshold(), c:isInverted() end)()",
         "0.25,true"},
        {"CCClippingNode:create():getAlphaThreshold(), CCClippingNode:create():isInverted()", "1,false"},
        {"CCClippingNode:create(ccp(1, 2))", argError("create", 2, "CCPoint", "CCNode")},
        {"CCClippingNode:create():setStencil(ccp(1, 2))", argError("setStencil", 2, "CCPoint", "CCNode")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(ClippingBindingTest, RegionNode)
{
    // Setting a region also sets the content size from the region's size and ignores its origin:
    // CCRect(1, 2, 30, 40) gives 30 by 40. This holds for create() and for setClippingRegion().
    // Without an argument the node starts with clipping enabled and an empty region. Unlike the
    // stencil node's create(), this one refuses an explicit nil, so leaving the argument out and
    // passing nil are different calls.
    const Case cases[] = {
        {"return (function() local c = CCClippingRegionNode:create(); return c:isClippingEnabled(),"
         " rect(c:getClippingRegion()) end)()",
         "true,0,0,0,0"},
        {"return (function() local c = CCClippingRegionNode:create(CCRect(1, 2, 30, 40));"
         " local s = c:getContentSize(); return s.width, s.height, rect(c:getClippingRegion()) end)()",
         "30,40,1,2,30,40"},
        // A copy: changing it leaves the region alone.
        {"return (function() local c = CCClippingRegionNode:create(CCRect(1, 2, 3, 4));"
         " c:getClippingRegion().size.width = 99; return c:getClippingRegion().size.width end)()",
         "3"},
        {"return (function() local c = CCClippingRegionNode:create(); c:setClippingRegion(CCRect(0, 0, 5, 6));"
         " c:setClippingEnabled(false); return c:getContentSize().height, c:isClippingEnabled() end)()",
         "6,false"},
        {"CCClippingRegionNode:create(nil)", argError("create", 2, "nil", "value")},
        {"CCClippingRegionNode:create():setClippingRegion(ccp(1, 2))",
         argError("setClippingRegion", 2, "CCPoint", "CCRect")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
