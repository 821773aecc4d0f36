// The scheduler table driven from Lua, over a scheduler of the test's own.

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "tests/scripting/lua/bindings/DirectorBindingFixture.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"

using namespace lantern;

namespace {

/** Counts its per-frame updates. */
class Ticker : public CCObject
{
public:
    void update(float) override { ++updates; }
    int updates = 0;
};

// The scheduler here is not the director's, so time passes only when a test calls update() or
// step(). Lua reaches it as sched, and the global tick() appends each delta it receives to the
// calls table, whose length calls() reads back.
class CCSchedulerBindingTest : public test::LuaEngineFixture
{
protected:
    void SetUp() override
    {
        LuaEngineFixture::SetUp();
        // Created with one reference, which the fixture holds until TearDown().
        scheduler = new CCScheduler();
        setGlobal("sched", scheduler, "CCScheduler");
        run("calls = {}\n"
            "function tick(dt) calls[#calls + 1] = dt end");
    }

    // The order matters: releasing the scheduler hands script handlers back to the engine, so the
    // engine must still exist. The base class may take it down only afterwards.
    void TearDown() override
    {
        scheduler->release();  // its script entries give their handlers back to the engine
        LuaEngineFixture::TearDown();
    }

    // Results come back from Lua as text, so the count is converted to a number.
    int calls() { return std::stoi(eval("#calls")); }

    /** One scheduler pass, then the autorelease pool drained as the frame loop does. */
    void step()
    {
        scheduler->update(0.1f);
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    }

    CCScheduler* scheduler = nullptr;
};

TEST_F(CCSchedulerBindingTest, ScriptFunctionRunsUntilItsEntryIsUnscheduled)
{
    // The counts below are relative to this one, so handlers that already exist do not matter.
    const int handlers = handlerCount();
    // A nil in the place of the paused flag is accepted and means not paused, so both id and later
    // will tick. The third entry starts paused and must never set paused_called.
    run("id = sched:scheduleScriptFunc(tick, 0, false)\n"
        "later = sched:scheduleScriptFunc(tick, 0, nil)\n"
        "paused = sched:scheduleScriptFunc(function() paused_called = true end, 0, true)");
    // Entry ids come from their own counter, one apart; each entry keeps its handler id.
    EXPECT_EQ("number,1,2", eval("type(id), later - id, paused - id"));
    EXPECT_EQ(handlerCount(), handlers + 3);

    step();  // only starts the count
    EXPECT_EQ(calls(), 0);
    step();
    // One call each from id and later; the paused entry adds none.
    EXPECT_EQ(calls(), 2);
    // The delta is a float widened to a Lua number, so it is not exactly 0.1 and is rounded before
    // the comparison.
    EXPECT_EQ("0.1", eval("string.format('%.1f', calls[#calls])"));

    // Unscheduling the same entry twice, or an id that was never given out, is harmless and raises
    // no error.
    run("sched:unscheduleScriptEntry(later)\n"
        "sched:unscheduleScriptEntry(later)\n"
        "sched:unscheduleScriptEntry(99999)");
    step();  // removes the marked entry
    // Taken after the pass that drops later, so from here a pass adds exactly one call, the one
    // from id.
    const int one = calls();
    step();
    EXPECT_EQ(calls(), one + 1);
    // The handlers of id and of the paused entry remain; the one of later went with its entry.
    EXPECT_EQ(handlerCount(), handlers + 2);
    EXPECT_EQ("nil", eval("paused_called"));

    run("sched:unscheduleScriptEntry(id)");
    step();
    step();
    EXPECT_EQ(calls(), one + 1);
    EXPECT_EQ(handlerCount(), handlers + 1);

    // Both remove every script entry.
    for (const char* all : {"sched:unscheduleAll()", "sched:unscheduleAllWithMinPriority(100)"})
    {
        // The first round also removes the entry still paused from above, which brings the count
        // back to its starting value. The second round then begins with only the entry it
        // schedules itself.
        run(std::string("sched:scheduleScriptFunc(tick, 0, false)\n") + all);
        const int before = calls();
        // Two passes are needed: a new entry makes no call in its first pass, so a surviving one
        // would show only in the second.
        step();
        step();
        EXPECT_EQ(calls(), before) << all;
        EXPECT_EQ(handlerCount(), handlers) << all;
    }
}

TEST_F(CCSchedulerBindingTest, ScheduleScriptFuncErrorsKeepNoHandler)
{
    const int handlers = handlerCount();
    // Self is argument 1, the function 2, the interval 3 and the paused flag 4. Unlike an explicit
    // nil, a missing flag is an error, and so is a fifth argument.
    const Case cases[] = {
        {"sched:scheduleScriptFunc(tick, 0)", argError("scheduleScriptFunc", 4, "[no object]", "boolean")},
        {"sched:scheduleScriptFunc(nil, 0, false)", argError("scheduleScriptFunc", 2, "nil", "value")},
        {"sched:scheduleScriptFunc({}, 0, false)", argError("scheduleScriptFunc", 2, "table", "[not function]")},
        {"sched:scheduleScriptFunc(tick, 'x', false)", argError("scheduleScriptFunc", 3, "string", "number")},
        {"sched:scheduleScriptFunc(tick, 0, false, 1)", argError("scheduleScriptFunc", 5, "number", "[no object]")},
        {"CCScheduler.scheduleScriptFunc(nil, tick, 0, false)",
         "error: invalid 'self' in function 'scheduleScriptFunc'"},
        {"sched:unscheduleScriptEntry()", argError("unscheduleScriptEntry", 2, "[no object]", "number")},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Several of the refused calls passed a valid function, so an unchanged count shows that a
    // failed call does not hold on to it.
    EXPECT_EQ(handlerCount(), handlers);
}

TEST_F(CCSchedulerBindingTest, TargetsAndTimeScale)
{
    // The test holds the first reference and gives it back at the end, after the target has been
    // unscheduled.
    Ticker* ticker = new Ticker();
    setGlobal("ticker", ticker, "CCObject");
    const std::string noTarget = "CCScheduler#pauseTarget/resumeTarget: Argument target must be non-NULL";
    // The cases run in order on one ticker: it is scheduled, refused a second time, paused and
    // resumed, and so ends up running. An empty expectation means that the call succeeded and
    // returned nothing. With two such calls in a list the first is adjusted to nil, which gives
    // the single nil of the unschedule case.
    const Case cases[] = {
        {"sched:setTimeScale(2), sched:getTimeScale()", "nil,2"},
        {"sched:scheduleUpdateForTarget(ticker, 1.9, false)", ""},
        {"sched:scheduleUpdateForTarget(ticker, 1, false)",
         "error: ASSERT FAILED ON LUA EXECUTE: CCScheduler#scheduleUpdateForTarget: the target's update is scheduled "
         "already; nothing changes"},
        {"sched:scheduleUpdateForTarget(nil, 0, false)", argError("scheduleUpdateForTarget", 2, "nil", "CCObject")},
        {"sched:scheduleUpdateForTarget(ticker, 0)", argError("scheduleUpdateForTarget", 4, "[no object]", "boolean")},
        {"sched:isTargetPaused(ticker)", "false"},
        // A node's second scheduleUpdate names what it refuses.
        {"(function() local n = CCNode:create() n:scheduleUpdate() n:scheduleUpdate() end)()",
         "error: ASSERT FAILED ON LUA EXECUTE: CCScheduler#scheduleUpdateForTarget: the target's update is scheduled "
         "already; nothing changes"},
        {"sched:pauseTarget(ticker), sched:isTargetPaused(ticker)", "nil,true"},
        {"sched:resumeTarget(ticker), sched:isTargetPaused(ticker)", "nil,false"},
        {"sched:isTargetPaused(nil)", "error: ASSERT FAILED ON LUA EXECUTE: target must be non nil"},
        {"sched:pauseTarget(nil)", "error: ASSERT FAILED ON LUA EXECUTE: " + noTarget},
        {"sched:resumeTarget(nil)", "error: ASSERT FAILED ON LUA EXECUTE: " + noTarget},
        {"sched:unscheduleUpdateForTarget(nil), sched:unscheduleAllForTarget(nil)", "nil"},
        {"luab.type(CCDirector:sharedDirector():getScheduler())", "CCScheduler"},
    };
    expectCases(std::begin(cases), std::end(cases));
    scheduler->update(0.1f);
    // One update, not two: the refused second scheduling added nothing.
    EXPECT_EQ(ticker->updates, 1);

    run("sched:pauseTarget(ticker)");
    scheduler->update(0.1f);
    EXPECT_EQ(ticker->updates, 1);
    // Resumed first, so that the count staying at 1 is due to the unscheduling and not to the
    // earlier pause.
    run("sched:resumeTarget(ticker)\n"
        "sched:unscheduleUpdateForTarget(ticker)");
    scheduler->update(0.1f);
    EXPECT_EQ(ticker->updates, 1);

    // Scheduled as paused, the target reports so at once without a pass. After its removal the
    // scheduler no longer knows it and answers false.
    run("sched:scheduleUpdateForTarget(ticker, 0, true)");
    EXPECT_EQ("true", eval("sched:isTargetPaused(ticker)"));
    run("sched:unscheduleAllForTarget(ticker)");
    EXPECT_EQ("false", eval("sched:isTargetPaused(ticker)"));
    ticker->release();
}

using SchedulerOfTheDirectorTest = test::DirectorBindingTest;

// A Lua error (here an engine assertion in an action's step) unwinding through a script's update
// of the director's scheduler, and so through the action manager's: the next frames run every
// scheduled function and action, and the target the error left is let go once it has no action.
TEST_F(SchedulerOfTheDirectorTest, ALuaErrorThroughUpdateLeavesTheNextFramesRunning)
{
    // Here sched is the director's own scheduler, the one that frame() drives, and not one made by
    // the test.
    run("ticks = 0\n"
        "sched = d:getScheduler()\n"
        "sched:scheduleScriptFunc(function() ticks = ticks + 1 end, 0, false)\n"
        "scene = CCScene:create()\n"
        "mover = CCNode:create() scene:addChild(mover)\n"
        "broken = CCNode:create() scene:addChild(broken)\n"
        "d:runWithScene(scene)");
    frame();
    // held is read before any action runs. The count rises while the action manager keeps broken
    // as a target, so a later return to held shows that it was let go.
    run("held = broken:retainCount()\n"
        "mover:runAction(CCMoveBy:create(1, ccp(60, 0)))\n"
        "broken:runAction(CCAccelAmplitude:create(CCMoveBy:create(1, ccp(10, 0)), 1))");
    // pcall catches the error, so the unwinding passes through the scheduler and ends in the
    // script. The true given to find makes it search for plain text instead of a pattern.
    EXPECT_EQ("false,true", eval("(function() local ok, e = pcall(sched.update, sched, 0.1) "
                                 "return ok, tostring(e):find('ASSERT FAILED', 1, true) ~= nil end)()"));
    // Takes away the failing action, which would otherwise be stepped again in the next frame.
    run("broken:stopAllActions()");
    // Read after the failed pass, so the sum below counts just the three frames, whether or not
    // the function ran in that pass.
    const int ticks = std::stoi(eval("ticks"));
    const float x = std::stof(eval("mover:getPositionX()"));
    for (int i = 0; i < 3; i++)
    {
        frame();
    }
    EXPECT_EQ(std::stoi(eval("ticks")), ticks + 3);
    // The move covers 60 points in one second, so 2 points need only about 0.033 seconds of action
    // time over the three frames.
    EXPECT_GT(std::stof(eval("mover:getPositionX()")), x + 2.0f);
    EXPECT_EQ("true", eval("broken:retainCount() == held"));
}

}  // namespace
