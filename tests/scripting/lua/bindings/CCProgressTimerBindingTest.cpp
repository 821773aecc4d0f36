// The motion streak and progress timer tables driven from Lua.

#include <gtest/gtest.h>

#include "tests/scripting/lua/bindings/SpriteBindingFixture.h"

using namespace lantern;

namespace {

using ProgressTimerBindingTest = test::SpriteBindingTest;

// Exercises the motion streak and the progress timer from Lua, each test preparing globals in one
// chunk and then checking a table of expressions against expected text. The streak rows build a
// new streak each time and share just the texture. The timer rows all work on the same timer, so
// each sees what the earlier ones set, and their order is part of the test.
TEST_F(ProgressTimerBindingTest, MotionStreak)
{
    run("tex = CCTextureCache:sharedTextureCache():addImage(DIR .. 'sheet.png')");
    // The last argument of create is either a texture or a file path. An explicit nil counts as a
    // texture and gives a streak without one, whereas leaving it out is an error at position 6.
    // The colour at position 5 may not be nil.
    const Case cases[] = {
        {"return (function() local s = CCMotionStreak:create(1, -1, 10, ccc3(1, 2, 3), tex);"
         " local b = s:getBlendFunc(); return kind(s), s:getTexture() == tex, s:isFastMode(), b.src, b.dst end)()",
         "CCMotionStreak,true,true,770,771"},
        {"CCMotionStreak:create(1, -1, 10, ccc3(1, 2, 3), nil):getTexture()", "nil"},
        {"kind(CCMotionStreak:create(1, -1, 10, ccc3(1, 2, 3), DIR .. 'sheet.png'))", "CCMotionStreak"},
        {"CCMotionStreak:create(1, -1, 10, ccc3(1, 2, 3))", argError("create", 6, "[no object]", "string")},
        {"CCMotionStreak:create(1, -1, 10, nil, tex)", argError("create", 5, "nil", "value")},
        {"return (function() local s = CCMotionStreak:create(1, -1, 10, ccc3(1, 2, 3), tex);"
         " s:setFastMode(false); s:setStartingPositionInitialized(true); s:setTexture(nil); s:reset();"
         " s:tintWithColor(ccc3(4, 5, 6)); local b = ccBlendFunc(); b.src = 1; b.dst = 0;"
         " s:setBlendFunc(b); return s:isFastMode(), s:isStartingPositionInitialized(), s:getTexture(), s:getColor().g,"
         " s:getBlendFunc().src end)()",
         "false,true,nil,5,1"},
        {"CCMotionStreak:create(1, -1, 10, ccc3(1, 2, 3), tex):tintWithColor(nil)",
         argError("tintWithColor", 2, "nil", "value")},
        {"CCMotionStreak:create(1, -1, 10, ccc3(1, 2, 3), tex):setBlendFunc(nil)",
         argError("setBlendFunc", 2, "nil", "value")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(ProgressTimerBindingTest, ProgressTimer)
{
    // Both are globals, so later rows can compare getSprite with the very sprite that was passed
    // in.
    run("sp = CCSprite:create(DIR .. 'sheet.png'); t = CCProgressTimer:create(sp)");
    // A setter returns nothing, which shows as nil when it stands before other values in a list.
    // The midpoint 2,-1 is clamped to 1,0, and that 1 is what the later row still reads after
    // writing 0.25 into its copy. The type 1.7 is cut to 1. After the refused setSprite(nil) the
    // timer still holds sp, although create(nil) is accepted and gives a timer without a sprite.
    const Case cases[] = {
        {"kind(t), t:getSprite() == sp, t:getPercentage(), t:getType(), t:isReverseDirection()",
         "CCProgressTimer,true,0,0,false"},
        {"t:getMidpoint().x, t:getMidpoint().y, t:getBarChangeRate().x, t:getBarChangeRate().y", "0.5,0.5,1,1"},
        {"t:getContentSize().width", "8"},
        // The engine clamps the percentage and the midpoint, but not the bar change rate.
        {"t:setPercentage(150), t:getPercentage()", "nil,100"},
        {"t:setPercentage(-5), t:getPercentage()", "nil,0"},
        {"t:setMidpoint(ccp(2, -1)), t:getMidpoint().x, t:getMidpoint().y", "nil,1,0"},
        {"t:setBarChangeRate(ccp(2, -1)), t:getBarChangeRate().x, t:getBarChangeRate().y", "nil,2,-1"},
        {"t:setType(1.7), t:getType(), kCCProgressTimerTypeBar", "nil,1,1"},
        {"t:setReverseProgress(true), t:isReverseDirection()", "nil,true"},
        {"t:setReverseDirection(false), t:isReverseDirection()", "nil,false"},
        // A copy: changing it does not move the midpoint.
        {"return (function() local m = t:getMidpoint(); m.x = 0.25; return t:getMidpoint().x end)()", "1"},
        {"t:setMidpoint(nil)", argError("setMidpoint", 2, "nil", "value")},
        {"t:setBarChangeRate(nil)", argError("setBarChangeRate", 2, "nil", "value")},
        // The engine would read a nil sprite's size.
        {"t:setSprite(nil)", argError("setSprite", 2, "nil", "CCSprite")},
        {"t:getSprite() == sp", "true"},
        {"CCProgressTimer:create(nil):getSprite()", "nil"},
        {"CCProgressTimer:create(ccp(1, 2))", argError("create", 2, "CCPoint", "CCSprite")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

}  // namespace
