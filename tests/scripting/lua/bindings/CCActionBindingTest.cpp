// Base, instant and composite actions from Lua: creation forms and their errors, copies,
// call-function handlers and their ids, and composites run on a node over frames.

#include <gtest/gtest.h>

#include "tests/scripting/lua/bindings/ActionBindingFixture.h"

using namespace lantern;

namespace {

using CCActionBindingTest = test::ActionBindingTest;

// The two kinds of failure have different sources. The err rows expecting "error in function" are
// refused by the binding's argument check. The asserted rows pass that check with a nil and are
// stopped by an engine assertion inside the bound call.
TEST_F(CCActionBindingTest, CreationFormsAndTheirErrors)
{
    // Error rows pass the function as a value and name the class as its first argument, because a
    // colon call can't be handed over uncalled. CCShow.create without that argument is refused for
    // the lack of it. Durations follow from the inner action: three repeats of a 1 s delay give 3.
    const Case cases[] = {
        {"kind(CCShow:create()), kind(CCHide:create()), kind(CCToggleVisibility:create())",
         "CCShow,CCHide,CCToggleVisibility"},
        {"kind(CCFlipX:create(true)), kind(CCFlipY:create(false)), kind(CCPlace:create(CCPoint(1, 2)))",
         "CCFlipX,CCFlipY,CCPlace"},
        {"err(CCPlace.create, CCPlace, nil)", "error in function 'create'."},
        {"err(CCShow.create)", "error in function 'create'."},
        {"kind(CCRemoveSelf:create()), kind(CCRemoveSelf:create(false))", "CCRemoveSelf,CCRemoveSelf"},
        // Follow: the zero rectangle means no boundary; an explicit nil rectangle fits neither form.
        {"CCFollow:create(n):isBoundarySet(), CCFollow:create(n, CCRect(0, 0, 0, 0)):isBoundarySet(), "
         "CCFollow:create(n, CCRect(0, 0, 10, 10)):isBoundarySet()",
         "false,false,true"},
        {"err(CCFollow.create, CCFollow, n, nil)", "error in function 'create'."},
        {"asserted(CCFollow.create, CCFollow, nil)", "true"},
        {"local f = CCFollow:create(n) f:setBoudarySet(true) return f:isBoundarySet()", "true"},
        {"local s = CCSpeed:create(CCDelayTime:create(2), 0.5) s:setSpeed(3) return kind(s), s:getSpeed()",
         "CCSpeed,3"},
        {"asserted(CCSpeed.create, CCSpeed, nil, 1)", "true"},
        {"err(CCCallFunc.create, CCCallFunc, nil)", "error in function 'create'."},
        {"err(CCCallFunc.create, CCCallFunc, 3)", "error in function 'create'."},
        {"err(CCCallFuncN.create, CCCallFuncN, 'f')", "error in function 'create'."},
        {"kind(CCRepeat:create(CCDelayTime:create(1), 3)), CCRepeat:create(CCDelayTime:create(1), 3):getDuration()",
         "CCRepeat,3"},
        {"err(CCRepeat.create, CCRepeat, nil, 3)", "error in function 'create'."},
        {"kind(CCRepeatForever:create(CCDelayTime:create(1))), CCRepeatForever:create(CCDelayTime:create(1)):isDone()",
         "CCRepeatForever,false"},
        {"asserted(CCRepeatForever.create, CCRepeatForever, nil)", "true"},
        {"local a = CCDelayTime:create(1) a:setTag(7) return a:getTag(), a:isDone()", "7,false"},
        // Base functions reach the class's own behaviour.
        {"local a = CCMoveBy:create(1, CCPoint(4, 0)) return kind(a:reverse()), a:reverse():getDuration()",
         "CCMoveBy,1"},
        {"CCFollow:create(n).reverse", "nil"},
        {"asserted(CCRotateTo:create(1, 9).reverse, CCRotateTo:create(1, 9))", "true"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

// A sequence lasts the sum of its parts and a spawn as long as its longest part: delays of 1, 2
// and 3 s make a 6 s sequence, while 1, 4 and 2 s make a 4 s spawn. An empty array gives nil
// without an error.
TEST_F(CCActionBindingTest, SequencesAndSpawnsFromArrays)
{
    // Both helpers are Lua globals, so the cases below can call them. arr walks its arguments with
    // ipairs, which stops at the first nil, so a nil element and those after it would silently
    // drop out of the array.
    run("function arr(...) local a = CCArray:create() for _, o in ipairs({...}) do a:addObject(o) end return a end\n"
        "function d(t) return CCDelayTime:create(t) end");
    // The wrong element stands last in the sequence row and first in the spawn row, so a check of
    // one end alone would fail one of them. The two-action forms differ on nil: an explicit nil
    // reaches the engine's assertion, while a left-out argument is refused by the binding.
    const Case cases[] = {
        {"CCSequence:create(arr())", "nil"},
        {"kind(CCSequence:create(arr(d(2)))), CCSequence:create(arr(d(2))):getDuration()", "CCSequence,2"},
        {"CCSequence:create(arr(d(1), d(2), d(3))):getDuration()", "6"},
        {"kind(CCSpawn:create(arr(d(1), d(4), d(2)))), CCSpawn:create(arr(d(1), d(4), d(2))):getDuration()",
         "CCSpawn,4"},
        {"CCSpawn:create(arr())", "nil"},
        // Every element is checked before the engine folds the array; nil is refused.
        {"err(CCSequence.create, CCSequence, arr(d(1), CCNode:create()))", "error in function 'create'."},
        {"err(CCSpawn.create, CCSpawn, arr(CCNode:create(), d(1)))", "error in function 'create'."},
        {"err(CCSequence.create, CCSequence, nil)", "error in function 'create'."},
        {"err(CCSpawn.create, CCSpawn, nil)", "error in function 'create'."},
        {"CCSequence:createWithTwoActions(d(1), d(2)):getDuration()", "3"},
        {"CCSpawn:createWithTwoActions(d(1), d(2)):getDuration()", "2"},
        {"asserted(CCSequence.createWithTwoActions, CCSequence, d(1), nil)", "true"},
        {"asserted(CCSpawn.createWithTwoActions, CCSpawn, nil, d(1))", "true"},
        {"err(CCSequence.createWithTwoActions, CCSequence, d(1))", "error in function 'createWithTwoActions'."},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCActionBindingTest, CopiesKeepTheirClassAndBelongToTheScript)
{
    // Each row reads the class, and where needed the duration, before it releases the copy,
    // because that release may destroy the object.
    const Case cases[] = {
        {"local c = CCMoveTo:create(1, CCPoint(3, 4)):copy() local k = kind(c) c:release() return k", "CCMoveTo"},
        {"local c = CCRepeat:create(CCDelayTime:create(1), 2):copy() local k, t = kind(c), c:getDuration() "
         "c:release() return k, t",
         "CCRepeat,2"},
        {"local c = CCShow:create():copy() local k = kind(c) c:release() return k", "CCShow"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Not autoreleased: the copy outlives a drained pool until the script releases it.
    run("kept = CCDelayTime:create(1):copy()");
    // Draining would destroy an object whose only reference belonged to the pool, so reading the
    // copy afterwards shows that its reference is the script's.
    drain();
    EXPECT_EQ("CCDelayTime,1", eval("kind(kept), kept:getDuration()"));
    // Gives back the reference that copy() handed to the script; without it the action would leak.
    run("kept:release() kept = nil");
}

TEST_F(CCActionBindingTest, CallFunctionsReceiveTheirTargetAndGiveTheirIdsBack)
{
    // The state may already keep handlers, so the checks below count from this baseline and not
    // from zero.
    const int handlers = handlerCount();
    // The handlers run later, from a frame, so they log to a global table. select('#', ...) counts
    // even nil arguments, so "plain 0" means that CCCallFunc passed nothing at all. The second
    // handler compares its argument with n to show that it gets the target itself.
    run("seen = {}\n"
        "plain = CCCallFunc:create(function(...) seen[#seen + 1] = 'plain ' .. select('#', ...) end)\n"
        "withNode = CCCallFuncN:create(function(node) seen[#seen + 1] = tostring(node == n) .. ' ' .. kind(node) end)\n"
        "copied = withNode:copy()");
    EXPECT_EQ(handlers + 3, handlerCount());  // the copy takes an id of its own
    // The sequence keeps both actions alive, so they still run after the globals are cleared.
    // Clearing them leaves the copy as the one action that the script still holds.
    run("n:runAction(CCSequence:createWithTwoActions(plain, withNode))\n"
        "plain, withNode = nil, nil");
    step(2, 0.1f);
    EXPECT_EQ("plain 0,true CCNode", eval("table.concat(seen, ',')"));
    EXPECT_EQ(handlers + 1, handlerCount());  // the finished actions are gone
    // The copy never ran, so its id is given back by its destruction and not by running. That
    // brings the count from one above the baseline to the baseline.
    run("copied:release() copied = nil");
    EXPECT_EQ(handlers, handlerCount());
}

TEST_F(CCActionBindingTest, CompositesRunOnANodeOverFrames)
{
    // Each half takes 0.5 s and moves along its own axis, so a position read at the boundary tells
    // which half has run.
    run("n:runAction(CCSequence:createWithTwoActions(CCMoveBy:create(0.5, CCPoint(10, 0)),\n"
        "  CCSpawn:createWithTwoActions(CCMoveBy:create(0.5, CCPoint(0, 20)), CCRotateBy:create(0.5, 90))))");
    // Five frames advance the clock by 4 x 0.125 = 0.5 s, exactly the end of the first move. The
    // step is a power of two, so the sums are exact and the positions read as whole numbers.
    step(5, 0.125f);  // the first frame starts the clock
    EXPECT_EQ("10,0", eval("n:getPositionX(), n:getPositionY()"));
    // Brings the clock to 1.125 s, past the 1 s total, so the sequence has ended and left the node
    // with no running action.
    step(5, 0.125f);
    EXPECT_EQ("10,20,90,0", eval("n:getPositionX(), n:getPositionY(), n:getRotation(), n:numberOfRunningActions()"));

    // Repeat, visibility and removal: the node leaves its parent without cleanup.
    run("parent = CCNode:create() parent:addChild(n)\n"
        "n:runAction(CCSequence:createWithTwoActions(CCRepeat:create(CCToggleVisibility:create(), 3),\n"
        "  CCRemoveSelf:create(false)))");
    // Three toggles take the visible node through false, true and false. The odd count matters: an
    // even one would end visible, just as if nothing had run.
    step(2, 0.1f);
    EXPECT_EQ("false,true", eval("n:isVisible(), n:getParent() == nil"));
    run("parent = nil");
}

}  // namespace
