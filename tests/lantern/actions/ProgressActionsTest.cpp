/*
 * Steps percentage and tween actions by hand and compares what they leave on their target. A
 * Stepper takes a reference to the action and starts it; each step(dt) then advances it, and the
 * test reads the result from a progress timer's percentage or from the calls a TweenTarget
 * recorded. The fixture keeps a small headless GL surface for the length of a test and empties the
 * autorelease pool afterwards.
 */
#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"
#include "actions/CCActionTween.h"
#include "actions/CCProgressFromTo.h"
#include "actions/CCProgressTo.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"

using namespace lantern;

namespace {

/** A node that records every tweened value with its key. */
class TweenTarget : public CCNode, public CCActionTweenDelegate
{
public:
    static TweenTarget* create()
    {
        TweenTarget* t = new TweenTarget();
        t->init();
        t->autorelease();
        return t;
    }
    // Storing the key as a std::string copies its characters, so the record does not depend on how
    // long the caller's pointer stays valid.
    void updateTweenAction(float value, const char* key) override { calls.emplace_back(key, value); }
    std::vector<std::pair<std::string, float>> calls;
};

/** Owns the action while the test steps it by hand. */
struct Stepper
{
    explicit Stepper(CCActionInterval* a, CCNode* target) : action(a)
    {
        // This reference is the Stepper's own and is given back in the destructor, so the action
        // outlives any release by the autorelease pool in between.
        action->retain();
        action->startWithTarget(target);
    }
    ~Stepper() { action->release(); }
    void step(float dt) { action->step(dt); }
    CCActionInterval* action;
};

class ProgressActionsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }
    // TearDown runs before the member gl is destroyed, so objects freed with the pool still find
    // the GL context in place.
    void TearDown() override { CCPoolManager::purgePoolManager(); }

    CCProgressTimer* timerAt(float percent)
    {
        CCProgressTimer* t = CCProgressTimer::create(CCSprite::create());
        t->setPercentage(percent);
        return t;
    }

    test::HeadlessGL gl{16, 16};
};

TEST_F(ProgressActionsTest, PercentageOverTheRun)
{
    struct Case
    {
        const char* what;
        float start;
        std::function<CCActionInterval*()> make;
        std::vector<float> expected;  // after the first step, at 0.25 s, 0.5 s and 1 s
    };
    // In the clamp row the raw values are -50, 0, 50 and 150, as -50 + 200 * 0.25 = 0; the timer
    // reports 0, 0, 50 and 100.
    const Case cases[] = {
        {"to 100 on a full timer runs up from empty", 100, [] { return CCProgressTo::create(1, 100); },
         {0, 25, 50, 100}},
        {"to 0 from 40 runs down", 40, [] { return CCProgressTo::create(1, 0); }, {40, 30, 20, 0}},
        {"from-to ignores where the timer stands", 70, [] { return CCProgressFromTo::create(1, 0, 100); },
         {0, 25, 50, 100}},
        {"reversed from-to runs the other way", 0,
         [] { return CCProgressFromTo::create(1, 0, 100)->reverse(); }, {100, 75, 50, 0}},
        {"the timer clamps a range beyond 0..100", 50, [] { return CCProgressFromTo::create(1, -50, 150); },
         {0, 0, 50, 100}},
        {"a copy runs the same", 40,
         [] {
             // copy() leaves the caller with a reference to give up; autorelease passes it to the
             // pool, as create() does for the other rows.
             CCProgressTo* copy = static_cast<CCProgressTo*>(CCProgressTo::create(1, 0)->copy());
             copy->autorelease();
             return copy;
         },
         {40, 30, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCProgressTimer* timer = timerAt(c.start);
        Stepper run(c.make(), timer);
        std::vector<float> got;
        // The steps add up to 0, 0.25, 0.5 and 1 s of a one-second run, one sum for each expected
        // value.
        for (float dt : {0.0f, 0.25f, 0.25f, 0.5f}) {
            run.step(dt);
            got.push_back(timer->getPercentage());
        }
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-4) << i;
        EXPECT_TRUE(run.action->isDone());
    }
}

TEST_F(ProgressActionsTest, ProgressActionsOnAnotherNodeDoNothing)
{
    CCNode* node = CCNode::create();
    const CCPoint before = node->getPosition();
    // The casts give both pointers one type, which the braced list needs.
    for (CCActionInterval* action : {static_cast<CCActionInterval*>(CCProgressTo::create(1, 50)),
                                     static_cast<CCActionInterval*>(CCProgressFromTo::create(1, 0, 50))}) {
        Stepper run(action, node);
        run.step(0);
        run.step(1);
        EXPECT_TRUE(run.action->isDone());
    }
    EXPECT_EQ(node->getPosition().x, before.x);
}

TEST_F(ProgressActionsTest, TweenFeedsTheKeyedValueFromStartToEnd)
{
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reverse" : "forward");
        TweenTarget* target = TweenTarget::create();
        CCActionInterval* tween = CCActionTween::create(1, "zoomScale", 1, 2);
        if (reversed) tween = tween->reverse();
        // Copying after the reversal checks that the copy carries the swapped ends, 2 down to 1,
        // along with the key.
        CCActionInterval* copy = static_cast<CCActionInterval*>(tween->copy());
        copy->autorelease();
        Stepper run(copy, target);
        run.step(0);
        run.step(0.5f);
        run.step(0.5f);
        // A fatal check, because the loop below indexes three recorded calls.
        ASSERT_EQ(target->calls.size(), 3u);
        const std::vector<float> expected = reversed ? std::vector<float>{2, 1.5f, 1} : std::vector<float>{1, 1.5f, 2};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(target->calls[i].first, "zoomScale");
            EXPECT_FLOAT_EQ(target->calls[i].second, expected[i]);
        }
    }
}

TEST_F(ProgressActionsTest, TweenOnANodeWithoutTheDelegateReportsAndStaysInert)
{
    test::StdoutCapture out;
    CCNode* node = CCNode::create();
    {
        // The inner block releases the action before the captured output is read. Both steps
        // follow the failed start and must pass without a delegate to call.
        Stepper run(CCActionTween::create(1, "x", 0, 1), node);
        run.step(0);
        run.step(1);
    }
    EXPECT_NE(out.finish().find("Assert failed: target must implement CCActionTweenDelegate"), std::string::npos);
}

}  // namespace
