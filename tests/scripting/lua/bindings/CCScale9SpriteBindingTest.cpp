// Scale-9 sprites driven from Lua: the overload choices of the creators, copies that do not write
// back, the opacity's low byte, the frame that setSpriteFrame needs, and the engine's reports.

#include <iterator>

#include "tests/scripting/lua/bindings/ExtensionBindingFixture.h"

using namespace lantern;

namespace {

// The tests evaluate Lua expressions over sprites cut from an 8 x 8 sheet and from named 4 x 4
// frames. Sizes are compared as text such as 4x8, which the global helper wh() builds, so one
// string checks both sides.
class CCScale9SpriteBindingTest : public test::ExtensionBindingTest
{
protected:
    void SetUp() override
    {
        ExtensionBindingTest::SetUp();
        run("function file() return DIR .. 'sheet.png' end\n"
            "function wh(s) return s.width .. 'x' .. s.height end");
    }
};

TEST_F(CCScale9SpriteBindingTest, CreatorsChooseByTheirArguments)
{
    // The original size tells which form ran: 0x0 without arguments, 8x8 for the whole file, 4x8
    // for a part of it. createWithInsets takes the insets first and the file second, so the
    // swapped call fails at argument 2. Calling create with a dot instead of a colon passes no
    // table, so argument 1 is the one missing.
    const Case cases[] = {
        {"wh(CCScale9Sprite:create():getOriginalSize())", "0x0"},
        {"wh(CCScale9Sprite:create(file()):getOriginalSize())", "8x8"},
        {"wh(CCScale9Sprite:create(file(), CCRectMake(0, 0, 4, 8)):getOriginalSize())", "4x8"},
        {"(function() local s = CCScale9Sprite:create(file(), CCRectMake(0, 0, 8, 8), CCRectMake(2, 2, 4, 4)); "
         "local r = s:getCapInsets(); return r.origin.x, r.origin.y, wh(r.size) end)()",
         "2,2,4x4"},
        {"wh(CCScale9Sprite:createWithInsets(CCRectMake(1, 1, 6, 6), file()):getCapInsets().size)", "6x6"},
        {"CCScale9Sprite:createWithInsets(file(), CCRectMake(1, 1, 6, 6))",
         argError("createWithInsets", 2, "string", "CCRect")},
        {"wh(CCScale9Sprite:createWithSpriteFrameName('red.png'):getOriginalSize())", "4x4"},
        {"wh(CCScale9Sprite:createWithSpriteFrameName('red.png', CCRectMake(1, 1, 2, 2)):getCapInsets().size)",
         "2x2"},
        {"wh(CCScale9Sprite:createWithSpriteFrame("
         "CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('blue.png')):getOriginalSize())",
         "4x4"},
        // An explicit nil counts as an argument: the file form, which needs a file.
        {"CCScale9Sprite:create(nil)", "error: ASSERT FAILED ON LUA EXECUTE: Invalid file for sprite"},
        {"CCScale9Sprite.create()", argError("create", 1, "[no object]", "CCScale9Sprite")},
        {"CCScale9Sprite:createWithSpriteFrameName('none.png')",
         "error: ASSERT FAILED ON LUA EXECUTE: CCSpriteFrame must be non-NULL"},
        {"CCScale9Sprite:createWithSpriteFrame(nil)",
         "error: ASSERT FAILED ON LUA EXECUTE: Invalid spriteFrame for sprite"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCScale9SpriteBindingTest, ResultsAreCopies)
{
    // s is shared by all the cases below, which run in order and build on each other's changes.
    run("s = CCScale9Sprite:create(file())\n"
        "s:setPreferredSize(CCSizeMake(40, 30))");
    // A setter that is not last in the list yields nil, which is the leading nil in the results.
    // Opacity keeps the low byte of the whole number: 300 - 256 = 44, and 127.9 becomes 127. A
    // right inset of 3 and a bottom inset of 1 on the 8 x 8 sheet leave cap insets of 5x7, which
    // the resizable copy does not alter. The green frame must come last, since it changes the
    // original size to 4x4 and sets the right inset back to 0.
    const Case cases[] = {
        {"(function() local p = s:getPreferredSize(); p.width = 1; return wh(s:getPreferredSize()) end)()", "40x30"},
        {"wh(s:getContentSize())", "40x30"},
        {"s:setContentSize(CCSizeMake(20, 10)), wh(s:getContentSize())", "nil,20x10"},
        {"s:setOpacity(300), s:getOpacity()", "nil,44"},
        {"s:setOpacity(127.9), s:getOpacity()", "nil,127"},
        {"(function() s:setColor(ccc3(1, 2, 3)); local c = s:getColor(); c.r = 9; c = s:getColor(); "
         "return c.r, c.g, c.b end)()",
         "1,2,3"},
        {"(function() local b = ccBlendFunc:new_local(); b.src = 1; b.dst = 0; s:setBlendFunc(b); "
         "local g = s:getBlendFunc(); return g.src, g.dst end)()",
         "1,0"},
        {"(function() s:setInsetRight(3); s:setInsetBottom(1); return s:getInsetRight(), s:getInsetBottom() end)()",
         "3,1"},
        {"(function() local r = s:resizableSpriteWithCapInsets(CCRectMake(1, 1, 2, 2)); "
         "return wh(r:getCapInsets().size), wh(s:getCapInsets().size) end)()",
         "2x2,5x7"},
        {"s:setSpriteFrame(nil)", argError("setSpriteFrame", 2, "nil", "CCSpriteFrame")},
        {"s:setSpriteFrame(CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName('green.png')), "
         "wh(s:getOriginalSize()), s:getInsetRight()",
         "nil,4x4,0"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
