/*
 * Checks actions that change a node's position, rotation, scale, skew, opacity, colour or
 * visibility against values worked out by hand. Tests drive an action in one of two ways: play()
 * starts it and hands it fractions of its run directly, while run() with tick() or
 * stepsUntilDone() lets it advance by time until it ends. The later tests compare copies with
 * their originals and run actions followed by their reverses. Since actions read the node's state
 * when they start, each test sets that state first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "actions/CCBezierBy.h"
#include "actions/CCBezierTo.h"
#include "actions/CCBlink.h"
#include "actions/CCFadeIn.h"
#include "actions/CCFadeOut.h"
#include "actions/CCFadeTo.h"
#include "actions/CCJumpBy.h"
#include "actions/CCJumpTo.h"
#include "actions/CCMoveBy.h"
#include "actions/CCMoveTo.h"
#include "actions/CCRotateBy.h"
#include "actions/CCRotateTo.h"
#include "actions/CCScaleBy.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSkewBy.h"
#include "actions/CCSkewTo.h"
#include "actions/CCTintBy.h"
#include "actions/CCTintTo.h"
#include "support/RecordingScriptEngine.h"
#include "tests/lantern/actions/ActionFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

class PropertyActionTest : public ActionFixture
{
protected:
    /** Starts the action on the node and updates it with each fraction in turn. */
    void play(CCActionInterval* action, std::initializer_list<float> fractions, CCNode* target = nullptr)
    {
        // Starting here, once, means a later update() by the caller continues the same run. The
        // fractions go straight to update(), so the action's duration plays no part.
        action->startWithTarget(target ? target : node);
        for (float t : fractions)
            action->update(t);
    }
};

TEST_F(PropertyActionTest, RotateToTakesTheShortestWayFromAReducedStart)
{
    struct Case
    {
        float from, to, atFirstUpdate, atEnd;
    };
    // End angles are expected as they stand, not brought back into 0..360: 350 + 20 gives 370 and
    // -190 - 170 gives -360.
    const Case cases[] = {
        {350, 10, 350, 370},  // -340 becomes +20: forward through 360
        {370, 0, 10, 0},      // the start is reduced to 10 at the first update
        {-190, 0, -190, -360}, // 190 becomes -170
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        node->setRotation(c.from);
        CCRotateTo* rotate = CCRotateTo::create(1, c.to);
        // Updating with 0 first exposes the start angle the action took, before any turning is
        // mixed in.
        play(rotate, {0});
        EXPECT_FLOAT_EQ(c.atFirstUpdate, node->getRotationX());
        rotate->update(1);
        EXPECT_FLOAT_EQ(c.atEnd, node->getRotationX());
        EXPECT_FLOAT_EQ(c.atEnd, node->getRotationY());
    }
}

TEST_F(PropertyActionTest, SkewToReducesXBy180AndYBy360)
{
    // The same 200 on both axes shows the two periods: 200 - 180 leaves 20 in x, while 200 is
    // below 360 and stays in y.
    node->setSkewX(200);
    node->setSkewY(200);
    play(CCSkewTo::create(1, 0, 0), {0});
    EXPECT_FLOAT_EQ(20, node->getSkewX());
    EXPECT_FLOAT_EQ(200, node->getSkewY());

    node->setSkewX(10);
    node->setSkewY(0);
    // Half of the offset is added to the start: 10 + 15 = 25 and 0 - 10 = -10.
    play(CCSkewBy::create(1, 30, -20), {0.5f});
    EXPECT_FLOAT_EQ(25, node->getSkewX());
    EXPECT_FLOAT_EQ(-10, node->getSkewY());
}

TEST_F(PropertyActionTest, MovesStackWithEachOtherAndWithScripts)
{
    // Both moves run on one node at the same time. Each must add to where the node stands; writing
    // its own start plus offset would wipe out the other's share.
    run(CCMoveBy::create(1, CCPoint(100, 0)));
    run(CCMoveBy::create(1, CCPoint(0, 100)));
    // Five quarter-second ticks cover the one-second moves with one to spare, so both have ended
    // when running() is checked.
    tick(0.25f, 5);
    EXPECT_FLOAT_EQ(100, node->getPositionX());
    EXPECT_FLOAT_EQ(100, node->getPositionY());
    EXPECT_EQ(0u, running());

    node->setPosition(CCPoint(0, 0));
    run(CCMoveTo::create(1, CCPoint(100, 0)));
    tick(0.25f, 3);
    // Shifts the node from outside in the middle of the run. The move must carry the shift along,
    // so it ends at (100, 30) and not at its nominal target (100, 0).
    node->setPosition(node->getPosition() + CCPoint(0, 30));
    tick(0.25f, 2);
    EXPECT_FLOAT_EQ(100, node->getPositionX());
    EXPECT_FLOAT_EQ(30, node->getPositionY());
}

TEST_F(PropertyActionTest, JumpsAreParabolasThatLandOnTheLine)
{
    node->setPosition(CCPoint(10, 0));
    CCJumpBy* jump = CCJumpBy::create(1, CCPoint(90, 0), 50, 3);
    // With three jumps, 1/6 of the run is the top of the first one: the full height 50, at x = 10
    // + 90 / 6 = 25.
    play(jump, {1 / 6.0f});
    EXPECT_NEAR(50, node->getPositionY(), 1e-4);
    EXPECT_NEAR(25, node->getPositionX(), 1e-4);
    // The ends of the three jumps, where the height is back to 0 and x lies on the straight line.
    for (float t : {1 / 3.0f, 2 / 3.0f, 1.0f})
    {
        jump->update(t);
        EXPECT_NEAR(0, node->getPositionY(), 1e-3) << t;
        EXPECT_NEAR(10 + 90 * t, node->getPositionX(), 1e-3) << t;
    }

    node->setPosition(CCPoint(0, 0));
    CCJumpTo* jumpTo = CCJumpTo::create(1, CCPoint(40, 20), 10, 1);
    play(jumpTo, {0.5f});
    EXPECT_NEAR(20, node->getPositionX(), 1e-4);
    // Half of the climb to 20 plus the full jump height of 10.
    EXPECT_NEAR(10 + 10, node->getPositionY(), 1e-4);
    jumpTo->update(1);
    EXPECT_NEAR(40, node->getPositionX(), 1e-4);
    EXPECT_NEAR(20, node->getPositionY(), 1e-4);
}

TEST_F(PropertyActionTest, BezierCurvesRelativeAndAbsolute)
{
    ccBezierConfig c;
    c.endPosition = CCPoint(100, 0);
    c.controlPoint_1 = CCPoint(0, 100);
    c.controlPoint_2 = CCPoint(100, 100);
    node->setPosition(CCPoint(10, 10));
    CCBezierBy* by = CCBezierBy::create(1, c);
    // At one half the cubic weights are 1/8, 3/8, 3/8 and 1/8. The offset is x = 3/8 * 100 + 1/8 *
    // 100 = 50 and y = 3/8 * 200 = 75, added to the start (10, 10).
    play(by, {0.5f});
    EXPECT_FLOAT_EQ(60, node->getPositionX());
    EXPECT_FLOAT_EQ(85, node->getPositionY());
    by->update(1);
    EXPECT_FLOAT_EQ(110, node->getPositionX());
    EXPECT_FLOAT_EQ(10, node->getPositionY());

    // The node goes back to (10, 10) because the absolute curve is converted relative to where it
    // starts.
    node->setPosition(CCPoint(10, 10));
    play(CCBezierTo::create(1, c), {0.5f});
    // Relative to the start: end (90, -10), controls (-10, 90) and (90, 90).
    EXPECT_FLOAT_EQ(51.25f, node->getPositionX());
    // Here y = 10 + 3/8 * (90 + 90) - 1/8 * 10 = 76.25.
    EXPECT_FLOAT_EQ(76.25f, node->getPositionY());
}

TEST_F(PropertyActionTest, ScaleByMultipliesAndItsReverseDivides)
{
    node->setScale(3);
    CCScaleBy* scale = CCScaleBy::create(1, 2);
    run(scale);
    stepsUntilDone(0.25f);
    EXPECT_FLOAT_EQ(6, node->getScaleX());
    run(scale->reverse());
    stepsUntilDone(0.25f);
    EXPECT_FLOAT_EQ(3, node->getScaleX());
    EXPECT_FLOAT_EQ(3, node->getScaleY());

    // The node still has scale 3 from the reverse, so half way to (1, 5) is (2, 4).
    play(CCScaleTo::create(1, 1, 5), {0.5f});
    EXPECT_FLOAT_EQ(2, node->getScaleX());
    EXPECT_FLOAT_EQ(4, node->getScaleY());
}

TEST_F(PropertyActionTest, BlinkTogglesEachHalfSliceAndRestoresTheStartVisibility)
{
    for (bool visible : {true, false})
    {
        SCOPED_TRACE(visible);
        node->setVisible(visible);
        CCBlink* blink = CCBlink::create(1, 5);
        std::vector<bool> seen;
        blink->startWithTarget(node);
        // Five blinks make slices of 0.2. A tile of time such as 0.05 or 0.85 falls into the first
        // half of its slice and hides the node; 0.15 or 0.95 falls into the second half and shows
        // it.
        for (float t : {0.05f, 0.15f, 0.25f, 0.35f, 0.85f, 0.95f})
        {
            blink->update(t);
            seen.push_back(node->isVisible());
        }
        // The pattern is the same for a node that started hidden; only the state after stop()
        // depends on the start.
        EXPECT_EQ((std::vector<bool>{false, true, false, true, false, true}), seen);
        blink->stop();
        EXPECT_EQ(visible, node->isVisible());

        // The same check for a blink that runs to its end by itself instead of being stopped by
        // hand.
        run(CCBlink::create(1, 5));
        stepsUntilDone(0.1f);
        EXPECT_EQ(visible, node->isVisible());
    }
}

TEST_F(PropertyActionTest, OpacityAndColourTruncateAndTintByWraps)
{
    struct Case
    {
        const char* what;
        std::function<CCActionInterval*()> make;
        float t;
        int opacity;  // -1: not checked
        ccColor3B color;
    };
    const ccColor3B start = ccc3(200, 100, 50);
    // Fading out by a quarter gives 255 * 0.75 = 191.25, kept as 191. In the last row green
    // reaches 100 - 100 = 0 and blue 50 - 60 = -10, which wraps to 246. The fade rows expect the
    // colour to stay as it was.
    const Case cases[] = {
        {"fade in half way: 127.5 truncated", [] { return CCFadeIn::create(1); }, 0.5f, 127, start},
        {"fade out a quarter", [] { return CCFadeOut::create(1); }, 0.25f, 191, start},
        {"fade to 0 from 255 half way", [] { return CCFadeTo::create(1, 0); }, 0.5f, 127, start},
        {"tint to black half way", [] { return CCTintTo::create(1, 0, 0, 0); }, 0.5f, -1, ccc3(100, 50, 25)},
        {"tint by +100 red wraps 300 to 44", [] { return CCTintBy::create(1, 100, 0, 0); }, 1, -1, ccc3(44, 100, 50)},
        {"tint by -50 darkens", [] { return CCTintBy::create(1, -50, -100, -60); }, 1, -1, ccc3(150, 0, 246)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from full opacity and the same colour, so no result leaks into the next
        // one.
        node->setOpacity(255);
        node->setColor(start);
        play(c.make(), {0, c.t});
        if (c.opacity >= 0)
        {
            EXPECT_EQ(c.opacity, node->getOpacity());
        }
        EXPECT_TRUE(ccc3BEqual(c.color, node->getColor()))
            << int(node->getColor().r) << "," << int(node->getColor().g) << "," << int(node->getColor().b);
    }
}

// There is nothing to compare here: the test passes when start, update and stop all get by with a
// null target.
TEST_F(PropertyActionTest, UpdatesWithoutATargetChangeNothing)
{
    // A targeted action with no forced target starts its inner action on nothing.
    CCActionInterval* actions[] = {CCFadeIn::create(1),        CCTintBy::create(1, 1, 1, 1), CCSkewTo::create(1, 5, 5),
                                   CCMoveBy::create(1, CCPoint(1, 1)), CCRotateTo::create(1, 5), CCBlink::create(1, 2)};
    for (CCActionInterval* a : actions)
    {
        a->startWithTarget(nullptr);
        a->update(0.5f);
        a->stop();
    }
}

TEST_F(PropertyActionTest, CopiesAndReversesKeepClassAndParameters)
{
    ccBezierConfig c;
    c.endPosition = CCPoint(30, 40);
    c.controlPoint_1 = CCPoint(0, 20);
    c.controlPoint_2 = CCPoint(30, 20);
    struct Case
    {
        CCActionInterval* action;
        const char* reverseClass;  // null: no reverse
    };
    // The To actions for move, jump and bezier reverse into the By class, and the two plain fades
    // reverse into each other.
    const Case cases[] = {
        {CCRotateTo::create(1, 90, 45), nullptr},
        {CCRotateBy::create(1, 90, 45), typeid(CCRotateBy).name()},
        {CCMoveBy::create(1, CCPoint(10, 20)), typeid(CCMoveBy).name()},
        {CCMoveTo::create(1, CCPoint(10, 20)), typeid(CCMoveBy).name()},
        {CCSkewTo::create(1, 10, 20), nullptr},
        {CCSkewBy::create(1, 10, 20), typeid(CCSkewBy).name()},
        {CCJumpBy::create(1, CCPoint(10, 20), 30, 2), typeid(CCJumpBy).name()},
        {CCJumpTo::create(1, CCPoint(10, 20), 30, 2), typeid(CCJumpBy).name()},
        {CCBezierBy::create(1, c), typeid(CCBezierBy).name()},
        {CCBezierTo::create(1, c), typeid(CCBezierBy).name()},
        {CCScaleTo::create(1, 2, 3), nullptr},
        {CCScaleBy::create(1, 2, 4), typeid(CCScaleBy).name()},
        {CCBlink::create(1, 3), typeid(CCBlink).name()},
        {CCFadeIn::create(1), typeid(CCFadeOut).name()},
        {CCFadeOut::create(1), typeid(CCFadeIn).name()},
        {CCFadeTo::create(1, 80), nullptr},
        {CCTintTo::create(1, 10, 20, 30), nullptr},
        {CCTintBy::create(1, 10, -20, 30), typeid(CCTintBy).name()},
    };
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    for (const Case& k : cases)
    {
        SCOPED_TRACE(typeid(*k.action).name());
        // Gives both nodes one identical state, so a difference afterwards can come only from the
        // actions.
        auto reset = [](CCNode* n) {
            n->setPosition(CCPoint(5, 5));
            n->setRotation(10);
            n->setScale(1.5f);
            n->setSkewX(0);
            n->setSkewY(0);
            n->setOpacity(200);
            n->setColor(ccc3(100, 100, 100));
            n->setVisible(true);
        };
        // Compares the whole set of properties for each action, not just the one it is meant to
        // change.
        auto same = [](CCNode* x, CCNode* y) {
            EXPECT_FLOAT_EQ(x->getPositionX(), y->getPositionX());
            EXPECT_FLOAT_EQ(x->getPositionY(), y->getPositionY());
            EXPECT_FLOAT_EQ(x->getRotationX(), y->getRotationX());
            EXPECT_FLOAT_EQ(x->getRotationY(), y->getRotationY());
            EXPECT_FLOAT_EQ(x->getScaleX(), y->getScaleX());
            EXPECT_FLOAT_EQ(x->getScaleY(), y->getScaleY());
            EXPECT_FLOAT_EQ(x->getSkewX(), y->getSkewX());
            EXPECT_FLOAT_EQ(x->getSkewY(), y->getSkewY());
            EXPECT_EQ(x->getOpacity(), y->getOpacity());
            EXPECT_TRUE(ccc3BEqual(x->getColor(), y->getColor()));
            EXPECT_EQ(x->isVisible(), y->isVisible());
        };
        // Set before copying, so the tag has to travel with the copy.
        k.action->setTag(9);
        CCActionInterval* copy = static_cast<CCActionInterval*>(k.action->copy()->autorelease());
        EXPECT_STREQ(typeid(*k.action).name(), typeid(*copy).name());
        EXPECT_EQ(9, copy->getTag());
        EXPECT_FLOAT_EQ(k.action->getDuration(), copy->getDuration());

        // The copy does to one node what the original does to another.
        reset(a);
        reset(b);
        // The nodes are compared part way at 0.7 and again at the end, which also covers what an
        // action keeps from one update to the next.
        play(k.action, {0, 0.3f, 0.7f}, a);
        play(copy, {0, 0.3f, 0.7f}, b);
        same(a, b);
        k.action->update(1);
        copy->update(1);
        same(a, b);

        // Drops earlier messages so that the comparison below sees just what this reverse()
        // reports.
        engine->asserts.clear();
        // The action has been started by now. A To action can know its distance only from the
        // node's position at the start.
        CCActionInterval* back = k.action->reverse();
        if (!k.reverseClass)
        {
            EXPECT_EQ(nullptr, back);
            EXPECT_EQ(std::vector<std::string>{"CCIntervalAction: reverse not implemented."}, engine->asserts);
            continue;
        }
        // Stops before a null pointer is dereferenced in the typeid below.
        ASSERT_TRUE(back);
        EXPECT_STREQ(k.reverseClass, typeid(*back).name());
        EXPECT_FLOAT_EQ(k.action->getDuration(), back->getDuration());
    }
    RecordingScriptEngine::uninstall();
}

TEST_F(PropertyActionTest, ByActionsFollowedByTheirReverseComeBack)
{
    ccBezierConfig c;
    c.endPosition = CCPoint(30, 40);
    c.controlPoint_1 = CCPoint(0, 20);
    c.controlPoint_2 = CCPoint(30, 20);
    // Just the kinds that can be reversed and that change a node by an offset or a factor.
    CCActionInterval* actions[] = {CCRotateBy::create(1, 90, 45),      CCMoveBy::create(1, CCPoint(10, 20)),
                                   CCMoveTo::create(1, CCPoint(10, 20)), CCSkewBy::create(1, 10, 20),
                                   CCJumpBy::create(1, CCPoint(10, 20), 30, 2), CCJumpTo::create(1, CCPoint(-4, 7), 30, 2),
                                   CCBezierBy::create(1, c),             CCBezierTo::create(1, c),
                                   CCScaleBy::create(1, 2, 4),           CCTintBy::create(1, 10, -20, 30)};
    for (CCActionInterval* action : actions)
    {
        SCOPED_TRACE(typeid(*action).name());
        // Values away from the defaults show that the way back leads to the start state and not to
        // a neutral one.
        node->setPosition(CCPoint(5, 6));
        node->setRotation(10);
        node->setScale(1.5f);
        node->setSkewX(3);
        node->setSkewY(4);
        node->setColor(ccc3(100, 100, 100));
        run(action);
        stepsUntilDone(0.25f);
        // reverse() is called after the forward run has ended, so the To actions have their start
        // position. The jump to (-4, 7) from (5, 6) moves by (-9, 1), and its reverse has to undo
        // exactly that.
        run(action->reverse());
        stepsUntilDone(0.25f);
        EXPECT_NEAR(5, node->getPositionX(), 1e-4);
        EXPECT_NEAR(6, node->getPositionY(), 1e-4);
        EXPECT_NEAR(10, node->getRotationX(), 1e-4);
        EXPECT_NEAR(10, node->getRotationY(), 1e-4);
        EXPECT_NEAR(1.5f, node->getScaleX(), 1e-6);
        EXPECT_NEAR(1.5f, node->getScaleY(), 1e-6);
        EXPECT_NEAR(3, node->getSkewX(), 1e-4);
        EXPECT_NEAR(4, node->getSkewY(), 1e-4);
        // Colours are compared exactly, so the rounding on the way back must cancel out.
        EXPECT_TRUE(ccc3BEqual(ccc3(100, 100, 100), node->getColor()));
    }
}

}  // namespace
