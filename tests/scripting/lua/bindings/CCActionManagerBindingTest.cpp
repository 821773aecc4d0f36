// Spline actions and the action manager from Lua: point arrays shared with the action, the
// empty-array assertion, and pausing, resuming and looking up actions of targets.

#include <gtest/gtest.h>

#include "tests/scripting/lua/bindings/ActionBindingFixture.h"

using namespace lantern;

namespace {

// Adds two Lua globals to the shared action fixture: am, the director's action manager, and
// points(), which builds a point array from plain numbers.
class CCActionManagerBindingTest : public test::ActionBindingTest
{
protected:
    void SetUp() override
    {
        // Has to come first, because run() needs the script engine that the base fixture sets up.
        ActionBindingTest::SetUp();
        // The numbers are read in pairs, x then y, so points(0, 0, 4, 4) makes two points. An odd
        // count would leave the last y nil.
        run("am = CCDirector:sharedDirector():getActionManager()\n"
            "function points(...)\n"
            "  local a = CCPointArray:create(4) local v = {...}\n"
            "  for i = 1, #v, 2 do a:add(CCPoint(v[i], v[i + 1])) end\n"
            "  return a\n"
            "end");
    }
};

TEST_F(CCActionManagerBindingTest, SplinesShareTheirPointsAndRefuseEmptyOrMissingOnes)
{
    // CCPointArray:create(1) makes room for a point but adds none. Such an array passes the
    // binding's type check and is stopped by this engine assertion; a nil array is refused
    // earlier, by the binding.
    const std::string empty = "ASSERT FAILED ON LUA EXECUTE: Invalid configuration. It must at least have one control point";
    // The == rows compare identity: getPoints() returns the very array that was passed in, not an
    // equal copy.
    const Case cases[] = {
        {"local p = points(0, 0, 5, 5) local a = CCCardinalSplineTo:create(1, p, 0.2) return kind(a), a:getPoints() == p",
         "CCCardinalSplineTo,true"},
        {"kind(CCCardinalSplineBy:create(1, points(1, 1), 0)), kind(CCCatmullRomTo:create(1, points(1, 1))), "
         "kind(CCCatmullRomBy:create(1, points(1, 1)))",
         "CCCardinalSplineBy,CCCatmullRomTo,CCCatmullRomBy"},
        {"local a = CCCatmullRomTo:create(1, points(1, 1)) local q = points(2, 2) a:setPoints(q) "
         "return a:getPoints() == q",
         "true"},
        {"err(CCCardinalSplineTo.create, CCCardinalSplineTo, 1, CCPointArray:create(1), 0)", empty},
        {"err(CCCardinalSplineBy.create, CCCardinalSplineBy, 1, CCPointArray:create(1), 0)", empty},
        {"err(CCCatmullRomTo.create, CCCatmullRomTo, 1, CCPointArray:create(1))", empty},
        {"err(CCCatmullRomBy.create, CCCatmullRomBy, 1, CCPointArray:create(1))", empty},
        {"err(CCCardinalSplineTo.create, CCCardinalSplineTo, 1, nil, 0)", "error in function 'create'."},
        {"err(CCCatmullRomBy.create, CCCatmullRomBy, 1, nil)", "error in function 'create'."},
    };
    expectCases(std::begin(cases), std::end(cases));

    run("n:setPosition(2, 3) n:runAction(CCCatmullRomBy:create(0.5, points(0, 0, 4, 4, 8, 0)))");
    // The By form is relative to the start, so the last point 8,0 added to 2,3 gives 10,3.
    step(6, 0.125f);
    EXPECT_EQ("10 3", eval("pt(n:getPositionInCCPoint())"));
}

TEST_F(CCActionManagerBindingTest, TargetsPauseResumeAndLookUp)
{
    // The rates are chosen for easy reading: n moves 8 units and m turns 90 degrees per second.
    run("m = CCNode:create() m:retain()\n"
        "a = CCMoveBy:create(1, CCPoint(8, 0)) a:setTag(4)\n"
        "am:addAction(a, n, false)\n"
        "am:addAction(CCRotateBy:create(1, 90), m, nil)");  // a present nil reads as false
    const Case cases[] = {
        {"am:numberOfRunningActionsInTarget(n), am:numberOfRunningActionsInTarget(CCNode:create())", "1,0"},
        {"am:getActionByTag(4, n) == a, am:getActionByTag(5, n), am:getActionByTag(4, CCNode:create())",
         "true,nil,nil"},
        {"err(am.addAction, am, CCDelayTime:create(1), n)", "error in function 'addAction'."},
        {"asserted(am.addAction, am, nil, n, false)", "true"},
        {"asserted(am.removeActionByTag, am, 4, nil)", "true"},
        {"err(am.resumeTargets, am, nil)", "error in function 'resumeTargets'."},
    };
    expectCases(std::begin(cases), std::end(cases));

    // The call returns the targets it paused, and the script retains that set because it is needed
    // after several frames. A second call finds nothing left to pause and returns an empty set.
    run("first = am:pauseAllRunningActions() first:retain()");
    EXPECT_EQ("2,0", eval("first:count(), am:pauseAllRunningActions():count()"));
    step(3, 0.125f);
    EXPECT_EQ("0,0", eval("n:getPositionX(), m:getRotation()"));
    run("am:resumeTargets(first) first:release() first = nil");
    // The paused frames did not start the clocks. The first frame here does, and two more add 0.25
    // s: 8 x 0.25 = 2 and 90 x 0.25 = 22.5.
    step(3, 0.125f);
    EXPECT_EQ("2,22.5", eval("n:getPositionX(), m:getRotation()"));

    // Pausing keeps m's action but stops its progress, while removal by tag takes the action off
    // n. The next frame therefore leaves m at 22.5 and n with no action.
    run("am:pauseTarget(m) am:removeActionByTag(4, n)");
    step(1, 0.125f);
    EXPECT_EQ("0,22.5", eval("am:numberOfRunningActionsInTarget(n), m:getRotation()"));
    run("am:resumeTarget(m) am:removeAllActionsFromTarget(m) am:removeAllActionsFromTarget(nil) am:removeAction(nil)");
    EXPECT_EQ("0", eval("am:numberOfRunningActionsInTarget(m)"));
    // The delay is added paused, so it is still in the manager when removeAllActions() runs. That
    // happens before m is released.
    run("am:addAction(CCDelayTime:create(1), m, true) am:removeAllActions() m:release() a, m = nil, nil");
}

}  // namespace
