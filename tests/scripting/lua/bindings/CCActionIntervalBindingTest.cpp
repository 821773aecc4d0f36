// Interval actions and the bezier record from Lua: overloads, integer conversions, the record's
// fields and lifetime, and actions that end where expected when run on nodes.

#include <gtest/gtest.h>

#include "tests/scripting/lua/bindings/ActionBindingFixture.h"

using namespace lantern;

namespace {

using CCActionIntervalBindingTest = test::ActionBindingTest;

/** Colour nodes and progress timers want a GL context for their shader. */
using CCActionIntervalGLBindingTest = test::ActionGLBindingTest;

// Overloads are told apart by the number and type of arguments: CCRotateTo takes one angle or two,
// and a third fits neither form.
TEST_F(CCActionIntervalBindingTest, CreationFormsAndTheirErrors)
{
    // With a dot instead of a colon, the number 1 lands where the class is expected. A nil
    // animation passes the binding's check and fails in the engine, so that row expects the
    // assertion's own message. CCTintBy accepts negative deltas and 300, which a colour byte could
    // not hold.
    const Case cases[] = {
        {"kind(CCRotateTo:create(1, 90)), kind(CCRotateTo:create(1, 90, 45)), kind(CCRotateBy:create(1, 9, 9))",
         "CCRotateTo,CCRotateTo,CCRotateBy"},
        {"err(CCRotateTo.create, CCRotateTo, 1, 90, 45, 0)", "error in function 'create'."},
        {"err(CCRotateTo.create, 1, 90)", "error in function 'create'."},  // written with a dot
        {"kind(CCScaleTo:create(1, 2)), kind(CCScaleBy:create(1, 2, 3)), CCScaleBy:create(0.5, 2):getDuration()",
         "CCScaleTo,CCScaleBy,0.5"},
        {"kind(CCMoveBy:create(1, CCPoint(1, 1))), kind(CCMoveTo:create(1, CCPoint(1, 1)))", "CCMoveBy,CCMoveTo"},
        {"err(CCMoveTo.create, CCMoveTo, 1, nil)", "error in function 'create'."},
        {"kind(CCSkewTo:create(1, 10, 20)), kind(CCSkewBy:create(1, 10, 20))", "CCSkewTo,CCSkewBy"},
        {"kind(CCJumpBy:create(1, CCPoint(10, 0), 5, 2)), kind(CCJumpTo:create(1, CCPoint(10, 0), 5, 2))",
         "CCJumpBy,CCJumpTo"},
        {"kind(CCBlink:create(1, 3)), kind(CCFadeIn:create(1)), kind(CCFadeOut:create(1)), kind(CCFadeTo:create(1, 9))",
         "CCBlink,CCFadeIn,CCFadeOut,CCFadeTo"},
        {"kind(CCTintTo:create(1, 1, 2, 3)), kind(CCTintBy:create(1, -1, -2, 300))", "CCTintTo,CCTintBy"},
        {"err(CCTintTo.create, CCTintTo, 1, 2, 3)", "error in function 'create'."},
        {"kind(CCDelayTime:create(2)), CCDelayTime:create(2):getDuration()", "CCDelayTime,2"},
        {"kind(CCReverseTime:create(CCDelayTime:create(2))), CCReverseTime:create(CCDelayTime:create(2)):getDuration()",
         "CCReverseTime,2"},
        {"asserted(CCReverseTime.create, CCReverseTime, nil)", "true"},
        {"err(CCAnimate.create, CCAnimate, nil)",
         "ASSERT FAILED ON LUA EXECUTE: Animate: argument Animation must be non-NULL"},
        {"kind(CCTargetedAction:create(n, CCDelayTime:create(1)))", "CCTargetedAction"},
        {"err(CCTargetedAction.create, CCTargetedAction, n, nil)", "error in function 'create'."},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCActionIntervalBindingTest, BezierRecordFieldsAreViewsAndTheActionKeepsItsCopy)
{
    // Reading a field gives a view, so writing endPosition.x changes the record itself. Assigning
    // a point copies its values: setting p.x to 9 afterwards leaves the field at 1 2. The record
    // made with new() is deleted by the script, so its result is read into r first.
    const Case cases[] = {
        {"local c = ccBezierConfig() return pt(c.endPosition), pt(c.controlPoint_1), pt(c.controlPoint_2)",
         "0 0,0 0,0 0"},
        {"local c = ccBezierConfig:new_local() c.endPosition.x = 5 return pt(c.endPosition)", "5 0"},
        {"local c = ccBezierConfig() local p = CCPoint(1, 2) c.controlPoint_1 = p p.x = 9 return pt(c.controlPoint_1)",
         "1 2"},
        {"local c = ccBezierConfig:new() c.controlPoint_2 = CCPoint(3, 4) local r = pt(c.controlPoint_2) c:delete() "
         "return r",
         "3 4"},
        {"err(function() local c = ccBezierConfig() c.endPosition = nil end)",
         "invalid type in variable assignment."},
        {"err(CCBezierBy.create, CCBezierBy, 1, nil)", "error in function 'create'."},
    };
    expectCases(std::begin(cases), std::end(cases));

    // The action takes the points it was given; later changes to the record do not reach it.
    run("local c = ccBezierConfig()\n"
        "c.controlPoint_1 = CCPoint(0, 10) c.controlPoint_2 = CCPoint(10, 10) c.endPosition = CCPoint(10, 0)\n"
        "n:setPosition(5, 5)\n"
        "n:runAction(CCBezierBy:create(0.5, c))\n"
        "c.endPosition = CCPoint(100, 100)");
    // The clock reaches 0.625 s, past the 0.5 s duration. The end point is relative, so the node
    // goes from 5,5 by 10,0 to 15,5; had the action followed the changed record, it would have
    // ended at 105,105.
    step(6, 0.125f);
    EXPECT_EQ("15,5", eval("n:getPositionX(), n:getPositionY()"));
}

TEST_F(CCActionIntervalBindingTest, ActionsOnNodesEndWhereExpected)
{
    struct Run
    {
        // Lua statements that put the node, or a second target, in the state from which the action
        // starts.
        const char* setup;
        const char* action;
        // Expression list evaluated after the action has ended; its joined results are compared
        // with the expected text.
        const char* read;
        const char* expected;
    };
    // The By forms build on the starting state: scale 1.5 times 2 gives 3, and a jump by 8,0 from
    // 1,1 lands on 9,1, as its height is gone at landing. The To forms end on the given values.
    // The targeted action runs on n but moves other, which is retained because it has to live
    // through the frames.
    const Run runs[] = {
        {"", "CCRotateTo:create(0.5, 90)", "n:getRotationX(), n:getRotationY()", "90,90"},
        {"", "CCRotateTo:create(0.5, 90, 45)", "n:getRotationX(), n:getRotationY()", "90,45"},
        {"n:setScale(1.5)", "CCScaleBy:create(0.5, 2)", "n:getScaleX(), n:getScaleY()", "3,3"},
        {"", "CCScaleTo:create(0.5, 2, 4)", "n:getScaleX(), n:getScaleY()", "2,4"},
        {"n:setPosition(1, 1)", "CCMoveTo:create(0.5, CCPoint(8, -3))", "pt(n:getPositionInCCPoint())", "8 -3"},
        {"n:setPosition(1, 1)", "CCJumpBy:create(0.5, CCPoint(8, 0), 20, 3)", "pt(n:getPositionInCCPoint())", "9 1"},
        {"n:setPosition(1, 1)", "CCJumpTo:create(0.5, CCPoint(8, 2), 20, 2)", "pt(n:getPositionInCCPoint())", "8 2"},
        {"", "CCSkewBy:create(0.5, 10, -20)", "n:getSkewX(), n:getSkewY()", "10,-20"},
        {"n:setPosition(0, 0)", "CCReverseTime:create(CCMoveBy:create(0.5, CCPoint(4, 0)))",
         "pt(n:getPositionInCCPoint())", "0 0"},  // back at its start
        {"n:setPosition(0, 0) other = CCNode:create() other:retain()",
         "CCTargetedAction:create(other, CCMoveBy:create(0.5, CCPoint(4, 0)))",
         "pt(n:getPositionInCCPoint()), pt(other:getPositionInCCPoint())", "0 0,4 0"},
        {"n:setVisible(true)", "CCBlink:create(0.5, 3)", "n:isVisible()", "true"},
    };
    for (const Run& r : runs)
    {
        run(r.setup);
        run(std::string("n:runAction(") + r.action + ")");
        // Five of the six frames count, giving 0.625 s, so each 0.5 s action is over before its
        // result is read.
        step(6, 0.125f);
        // The action text is added to a failure because the rows share this line and could not be
        // told apart otherwise.
        EXPECT_EQ(r.expected, eval(r.read)) << r.action;
        EXPECT_EQ("0", eval("n:numberOfRunningActions()")) << r.action;
        // Rotation, scale and skew go back to their defaults so that one row's end is not the next
        // row's start. Position is not reset, so a row that reads it must set it in its setup.
        // Only the targeted row creates other, hence the test before its release.
        run("n:setRotation(0) n:setScale(1) n:setSkewX(0) n:setSkewY(0) if other then other:release() end other = nil");
    }
}

TEST_F(CCActionIntervalGLBindingTest, IntegerArgumentsConvertAsTheEngineTypes)
{
    // Opacity and colour components are 8-bit unsigned; tint deltas signed 16-bit.
    run("layer = CCLayerColor:create(ccc4(10, 20, 30, 200)) layer:retain()\n"
        "layer:runAction(CCSpawn:createWithTwoActions(CCFadeTo:create(0.5, 100), CCTintBy:create(0.5, 5, -10, 20)))\n"
        "layer:resumeSchedulerAndActions()");
    // A node outside a running scene has its actions paused, which is why the script resumes the
    // layer after adding one. Opacity goes from 200 to 100, and the deltas turn 10, 20, 30 into
    // 15, 10, 50; the negative delta has to survive its conversion for green to fall.
    step(6, 0.125f);
    EXPECT_EQ("100,15,10,50", eval("layer:getOpacity(), layer:getColor().r, layer:getColor().g, layer:getColor().b"));
    run("layer:runAction(CCTintTo:create(0.5, 1, 2, 3)) layer:resumeSchedulerAndActions()");
    // CCTintTo ends on its own values, whatever colour the tint before it left.
    step(6, 0.125f);
    EXPECT_EQ("1,2,3", eval("layer:getColor().r, layer:getColor().g, layer:getColor().b"));
    run("layer:release() layer = nil");
}

TEST_F(CCActionIntervalGLBindingTest, ProgressActionsDriveATimer)
{
    // The timer has no sprite, as only its percentage is read. It is retained to stay alive over
    // the stepped frames and released at the end.
    run("t = CCProgressTimer:create(nil) t:retain()");
    // CCProgressFromTo knows both ends and can be reversed, while CCProgressTo has no start value
    // of its own and asserts.
    const Case cases[] = {
        {"kind(CCProgressTo:create(2, 50)), CCProgressTo:create(2, 50):getDuration()", "CCProgressTo,2"},
        {"kind(CCProgressFromTo:create(1, 0, 100)), kind(CCProgressFromTo:create(1, 0, 100):reverse())",
         "CCProgressFromTo,CCProgressFromTo"},
        {"local c = CCProgressFromTo:create(1, 0, 100):copy() local k = kind(c) c:release() return k",
         "CCProgressFromTo"},
        {"local c = CCProgressTo:create(1, 10):copy() local k = kind(c) c:release() return k", "CCProgressTo"},
        {"asserted(CCProgressTo:create(1, 9).reverse, CCProgressTo:create(1, 9))", "true"},
        {"err(CCProgressTo.create, CCProgressTo, 1)", "error in function 'create'."},
        {"err(CCProgressFromTo.create, CCProgressFromTo, 1, 0)", "error in function 'create'."},
        {"err(CCProgressFromTo.create, CCProgressFromTo, 1, 0, 'x')", "error in function 'create'."},
    };
    expectCases(std::begin(cases), std::end(cases));

    struct Run
    {
        const char* setup;
        const char* action;
        int frames;  // of 0.125 s; the first one starts the action
        const char* expected;
    };
    // One frame starts the action, so n frames advance it by (n - 1) x 0.125 s. Three frames take
    // 40 a quarter of the way to 0, which is 30. Five frames bring the restarted timer from 0 to
    // 50. Nine frames make the full second of the reversed run, and ten carry the sequence past
    // its end.
    const Run runs[] = {
        {"t:setPercentage(40)", "CCProgressTo:create(1, 0)", 3, "30"},               // from where it stands
        {"t:setPercentage(100)", "CCProgressTo:create(1, 100)", 5, "50"},            // a full timer runs up again
        {"t:setPercentage(70)", "CCProgressFromTo:create(1, 0, 100)", 3, "25"},      // its own range
        {"", "CCProgressFromTo:create(1, 20, 60):reverse()", 9, "20"},               // from 60 down to 20
        {"", "CCSequence:createWithTwoActions(CCProgressTo:create(0.5, 80), CCProgressFromTo:create(0.5, 0, 10))",
         10, "10"},
    };
    for (const Run& r : runs)
    {
        run(r.setup);
        // The first rows stop part way, so their action is still on the timer. Without
        // stopAllActions it would go on writing the percentage alongside the new one.
        run(std::string("t:stopAllActions() t:runAction(") + r.action + ") t:resumeSchedulerAndActions()");
        step(r.frames, 0.125f);
        EXPECT_EQ(r.expected, eval("t:getPercentage()")) << r.action;
    }
    run("t:stopAllActions() t:release() t = nil");
}

}  // namespace
