/*
 * Tests the actions that take time and the ones built from others: sequence, spawn, repeat,
 * reverse time and targeted action. Probes log each start, update and stop, and the tests compare
 * that log or the node's position after a fixed number of ticks. The first tick of an action only
 * sets its time to 0, so most step counts are one higher than the duration divided by the frame
 * time. Durations are added up in floats, which can cost one more step. The later tests cover
 * refused input, copies, reverses and the limit on nesting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

#include "actions/CCActionInstant.h"
#include "actions/CCActionEase.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCMoveBy.h"
#include "actions/CCRepeat.h"
#include "actions/CCRepeatForever.h"
#include "actions/CCReverseTime.h"
#include "actions/CCSequence.h"
#include "actions/CCSpawn.h"
#include "actions/CCTargetedAction.h"
#include "actions/ExtraAction.h"
#include "cocoa/CCArray.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "tests/lantern/actions/ActionFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

using Log = std::vector<std::string>;

// Counts exact matches only, so "a.start" does not count "a'.start", the entry that a copied probe
// writes.
int countOf(const Log& log, const std::string& entry)
{
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

class IntervalTest : public ActionFixture
{
};

// Runs one probe of a second at three frame times and compares the number of steps, the first
// fractions and the end.
TEST_F(IntervalTest, FractionsReachOneOnTheStepThatReachesTheDuration)
{
    struct Case
    {
        float dt;
        int steps;
        // Only this many leading values are compared. The last value is checked separately for
        // every case.
        std::vector<float> firstFractions;
    };
    // At 0.1 the first step gives 0 and ten more reach the end, which makes 11. At 0.3 the fifth
    // step is at 1.2 seconds, and the probe sees it cut down to 1.
    const Case cases[] = {
        {0.1f, 11, {0, 0.1f, 0.2f, 0.3f}},
        {0.3f, 5, {0, 0.3f, 0.6f, 0.9f, 1}},
        {1 / 60.0f, 62, {0, 1 / 60.0f}},  // sixty float additions fall just short of 1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dt);
        Probe* p = Probe::make("p", 1);
        run(p);
        std::vector<float> seen;
        int steps = 0;
        // The cap of 1000 steps turns an action that never ends into a failed count instead of a
        // hanging test.
        while (running() && steps < 1000)
        {
            tick(c.dt);
            ++steps;
            seen.push_back(p->last);
        }
        EXPECT_EQ(c.steps, steps);
        EXPECT_EQ(steps, p->updates);
        for (size_t i = 0; i < c.firstFractions.size(); ++i)
            EXPECT_NEAR(c.firstFractions[i], seen[i], 1e-6) << i;
        // An exact comparison, because the last update has to deliver 1 itself and not a value
        // close to it. Actions rely on that to land on their goal.
        EXPECT_EQ(1.0f, seen.back());
        EXPECT_EQ("p.stop", actionLog().back());
    }
}

// With FLT_EPSILON as its length the action can still divide elapsed time by duration. The first
// step is at time 0, and the second passes epsilon with any normal frame time.
TEST_F(IntervalTest, ZeroDurationBecomesEpsilonAndTakesTwoSteps)
{
    CCDelayTime* delay = CCDelayTime::create(0);
    EXPECT_EQ(FLT_EPSILON, delay->getDuration());
    run(delay);
    EXPECT_EQ(2, stepsUntilDone(1 / 60.0f));
}

TEST_F(IntervalTest, SequenceRunsACallbackFirstOrLastExactlyOnce)
{
    // A callback last runs on the step that reaches the end, after the first action's
    // update(1) and stop; a callback first runs on the first step with the second's start.
    Callee* callee = Callee::make("call");
    run(CCSequence::create(Probe::make("p", 1), CCCallFunc::create(callee, callfunc_selector(Callee::call)), nullptr));
    // Ten ticks bring the sequence to 0.9 seconds, just before the end, so the callback must not
    // have run yet.
    tick(0.1f, 10);
    EXPECT_EQ(0, callee->calls);
    // Clearing here leaves only the entries of the eleventh step in the log.
    actionLog().clear();
    tick(0.1f);
    EXPECT_EQ((Log{"p.update(1)", "p.stop", "call"}), actionLog());
    EXPECT_EQ(0u, running());

    actionLog().clear();
    Callee* first = Callee::make("first");
    run(CCSequence::create(CCCallFunc::create(first, callfunc_selector(Callee::call)), Probe::make("q", 1), nullptr));
    tick(0.1f);
    EXPECT_EQ((Log{"first", "q.start", "q.update(0)"}), actionLog());
    // Twelve more ticks go past the end, which shows that the callback at the front is not
    // repeated on the way.
    tick(0.1f, 12);
    EXPECT_EQ(1, first->calls);
    EXPECT_EQ(0u, running());
}

// One long frame must not lose a child: each one that is jumped over still gets its start, its
// update(1) and its stop, in order.
TEST_F(IntervalTest, SequenceEndsEveryChildItJumpsOver)
{
    run(CCSequence::create(Probe::make("a", 0.5f), Probe::make("b", 0.5f), Probe::make("c", 0.5f), nullptr));
    // This step starts the first child at time 0. The log is cleared afterwards so that only the
    // effects of the jump are compared.
    tick(0.1f);
    actionLog().clear();
    // Two seconds exceed the total of 1.5, so a single step has to finish all three children.
    tick(2.0f);
    EXPECT_EQ((Log{"a.update(1)", "a.stop", "b.start", "b.update(1)", "b.stop", "c.start", "c.update(1)", "c.stop"}),
              actionLog());
}

TEST_F(IntervalTest, SequenceListAndArrayForms)
{
    CCSequence* single = CCSequence::create(Probe::make("a", 2), nullptr);
    ASSERT_TRUE(single);
    EXPECT_FLOAT_EQ(2, single->getDuration());
    // The cast gives the first argument its type. A list that begins with null has no action at
    // all, and the answer is null, as it is for the empty arrays below.
    EXPECT_EQ(nullptr, CCSequence::create(static_cast<CCFiniteTimeAction*>(nullptr), nullptr));

    CCArray* actions = CCArray::create();
    EXPECT_EQ(nullptr, CCSequence::create(actions));
    EXPECT_EQ(nullptr, CCSpawn::create(actions));
    actions->addObject(Probe::make("a", 1));
    actions->addObject(Probe::make("b", 2));
    actions->addObject(Probe::make("c", 3));
    // A sequence adds the lengths, 1 + 2 + 3 = 6, while a spawn takes the longest, 3.
    EXPECT_FLOAT_EQ(6, CCSequence::create(actions)->getDuration());
    EXPECT_FLOAT_EQ(3, CCSpawn::create(actions)->getDuration());
}

TEST_F(IntervalTest, SpawnPadsTheShorterActionWithADelay)
{
    Probe* shortOne = Probe::make("s", 1);
    Probe* longOne = Probe::make("l", 3);
    CCSpawn* spawn = CCSpawn::createWithTwoActions(shortOne, longOne);
    EXPECT_FLOAT_EQ(3, spawn->getDuration());
    run(spawn);
    // Seven ticks of 0.5 seconds cover times 0 to 3. The short probe is updated at 0, 0.5 and 1
    // and then left alone, which explains its count of 3 against 7 for the long one.
    tick(0.5f, 7);
    // The short action ends at a third of the spawn and stays there.
    EXPECT_EQ(1.0f, shortOne->last);
    EXPECT_EQ(3, shortOne->updates);
    EXPECT_EQ(1, countOf(actionLog(), "s.stop"));
    EXPECT_EQ(1.0f, longOne->last);
    EXPECT_EQ(7, longOne->updates);
    EXPECT_EQ(0u, running());
}

// Checks with three frame times that each repetition is a complete run of the inner action, from
// start to stop.
TEST_F(IntervalTest, RepeatRestartsTheInnerActionAtEachThird)
{
    for (float dt : {0.1f, 0.3f, 1 / 60.0f})
    {
        SCOPED_TRACE(dt);
        actionLog().clear();
        Probe* p = Probe::make("p", 1);
        CCRepeat* repeat = CCRepeat::create(p, 3);
        EXPECT_FLOAT_EQ(3, repeat->getDuration());
        // The manager lets go of the repeat when it finishes, and isDone() is asked after that.
        repeat->retain();
        run(repeat);
        int steps = 0;
        while (running() && steps < 1000)
        {
            tick(dt);
            ++steps;
        }
        EXPECT_TRUE(repeat->isDone());
        const Log& log = actionLog();
        EXPECT_EQ(3, countOf(log, "p.start"));
        // Three repetitions each end with update(1) and a stop; the manager's stop comes last.
        ASSERT_EQ(4, countOf(log, "p.stop"));
        // The first entry has nothing before it, and the last is the manager's own stop, so both
        // are left out. Writing i + 1 < size also keeps an empty log from wrapping around.
        for (size_t i = 1; i + 1 < log.size(); ++i)
        {
            if (log[i] == "p.stop")
            {
                EXPECT_EQ("p.update(1)", log[i - 1]) << i;
            }
        }
        // The final repetition's stop is followed at once by the manager's, so the log ends with
        // two stops.
        EXPECT_EQ("p.stop", log[log.size() - 2]);
        repeat->release();
    }
}

// A move of 10 and a call, repeated: the cases that float shares of the time used to miscount.
struct RepeatCase
{
    float duration;
    unsigned int times;
};
// Each duration is a whole number of frames at 60 a second: 3, 6, 6, 12, 20 and 60. The end of a
// round therefore falls on a frame, where a rounding error decides between this step and the next.
const RepeatCase kRepeatCases[] = {{0.05f, 3}, {0.1f, 3}, {0.1f, 10}, {0.2f, 5}, {1 / 3.0f, 3}, {1, 3}};
const float kSixtieth = 1 / 60.0f;

/** One round: a move of 10 along x over the duration, then a call. */
CCSequence* moveThenCall(float duration, Callee* calls)
{
    // The call fires at the moment the move ends, so the number of calls and the distance moved
    // can be checked against each other.
    return CCSequence::createWithTwoActions(CCMoveBy::create(duration, CCPoint(10, 0)),
                                            CCCallFunc::create(calls, callfunc_selector(Callee::call)));
}

/** The frames of 1/60 s that the rounds take. */
int framesOf(const RepeatCase& c)
{
    // Adding 0.5 before the cut rounds to the nearest whole number. For 0.1 and 3 the quotient is
    // about 18, and without the addition a value just below it would become 17.
    return static_cast<int>(c.duration * c.times / kSixtieth + 0.5f);
}

// The repeat is the first half of a sequence, so the second callback also shows that the repeat
// hands over exactly once when it is done.
TEST_F(IntervalTest, RepeatAtSixtyFramesASecondRunsEachRepetitionOnceAndEnds)
{
    for (const RepeatCase& c : kRepeatCases)
    {
        SCOPED_TRACE(testing::Message() << c.duration << " x " << c.times);
        // The cases share one node, and each expects its distance counted from 0.
        node->setPosition(CCPoint(0, 0));
        Callee* calls = Callee::make("call");
        Callee* after = Callee::make("after");
        CCRepeat* repeat = CCRepeat::create(moveThenCall(c.duration, calls), c.times);
        repeat->retain();
        run(CCSequence::createWithTwoActions(repeat, CCCallFunc::create(after, callfunc_selector(Callee::call))));
        const int frames = framesOf(c);
        // The limit sits just above the expected count. A repeat that does not end gives -1, which
        // fails the lower bound below.
        const int steps = stepsUntilDone(kSixtieth, frames + 10);
        // Done on the step that reaches the end, or one later where the frame times fall short.
        EXPECT_GE(steps, frames + 1);
        EXPECT_LE(steps, frames + 2);
        EXPECT_TRUE(repeat->isDone());
        // The rounds add up because each move starts from where the last one left the node: three
        // rounds of 10 end at 30.
        EXPECT_NEAR(10.0f * c.times, node->getPositionX(), 1e-3);
        EXPECT_EQ(static_cast<int>(c.times), calls->calls);
        EXPECT_EQ(1, after->calls);
        repeat->release();
    }
}

TEST_F(IntervalTest, RepeatForeverAtSixtyFramesASecondCountsTheSameRounds)
{
    for (const RepeatCase& c : kRepeatCases)
    {
        SCOPED_TRACE(testing::Message() << c.duration << " x " << c.times);
        node->setPosition(CCPoint(0, 0));
        Callee* calls = Callee::make("call");
        run(CCRepeatForever::create(moveThenCall(c.duration, calls)));
        // The first step only starts the rounds; the time carried over keeps them from drifting.
        const int frames = framesOf(c);
        // This action never finishes by itself, so the loop counts calls instead of asking
        // running(), and it has a cap of its own.
        int steps = 0;
        while (calls->calls < static_cast<int>(c.times) && steps < frames + 10)
        {
            tick(kSixtieth);
            ++steps;
        }
        EXPECT_GE(steps, frames + 1);
        EXPECT_LE(steps, frames + 2);
        // At most one frame into the next round.
        EXPECT_GE(node->getPositionX(), 10.0f * c.times - 1e-3f);
        // The overshoot carried into the next round is at most one frame of movement. For a round
        // of 0.05 seconds that is 10 / 60 / 0.05, about 3.33 units.
        EXPECT_LE(node->getPositionX(), 10.0f * c.times + 10.0f * kSixtieth / c.duration + 1e-3f);
        EXPECT_EQ(1u, running());
        // The endless action has to be removed by hand. Otherwise it would go on moving the node
        // during the next case.
        mgr->removeAllActions();
    }
}

// An instant action has no length, so the times of its repetitions all fall together and cannot be
// told apart by the clock. The count must be right all the same.
TEST_F(IntervalTest, RepeatOfAnInstantActionRunsItTheRequestedNumberOfTimes)
{
    struct Case
    {
        unsigned int times;
        int runsAfterFirstStep;
        int runs;
        int steps;
    };
    // Nothing runs on the first step, which is at time 0. The second step runs all the repetitions
    // at once, three of them for the middle row. With zero repetitions the action is done after
    // the first step.
    for (const Case& c : {Case{1, 0, 1, 2}, Case{3, 0, 3, 2}, Case{0, 0, 0, 1}})
    {
        SCOPED_TRACE(c.times);
        Callee* callee = Callee::make("call");
        run(CCRepeat::create(CCCallFunc::create(callee, callfunc_selector(Callee::call)), c.times));
        tick(0.1f);
        EXPECT_EQ(c.runsAfterFirstStep, callee->calls);
        // One tick was already made above, so it is added to the count. If that tick ended the
        // action, the answer is 1 and there is nothing left to step through.
        const int steps = running() ? 1 + stepsUntilDone(0.1f, 5) : 1;
        EXPECT_EQ(c.steps, steps);
        EXPECT_EQ(c.runs, callee->calls);
    }
}

TEST_F(IntervalTest, RepeatOfZeroIsDoneAfterUpdatingTheInnerActionWithZero)
{
    Probe* p = Probe::make("p", 1);
    CCRepeat* repeat = CCRepeat::create(p, 0);
    // Zero repetitions of one second make a length of 0, which is replaced by epsilon just as it
    // is for a delay.
    EXPECT_EQ(FLT_EPSILON, repeat->getDuration());
    run(repeat);
    tick(0.1f);
    // The inner action is still started and given 0, then stopped once when the manager removes
    // the repeat. No update(1) appears, because no repetition was completed.
    EXPECT_EQ((Log{"p.start", "p.update(0)", "p.stop"}), actionLog());
    EXPECT_EQ(0u, running());
}

TEST_F(IntervalTest, RepeatForeverCarriesTheOvershootIntoTheNextRound)
{
    Probe* p = Probe::make("p", 1);
    run(CCRepeatForever::create(p));
    // The four ticks put the inner action at 0, 0.3, 0.6 and 0.9 seconds.
    tick(0.3f, 4);
    EXPECT_NEAR(0.9f, p->getElapsed(), 1e-6);
    tick(0.3f);
    // The fifth tick reaches 1.2, so the second round begins at 0.2 instead of 0. Dropping the
    // rest would make long loops drift away from real time.
    EXPECT_NEAR(0.2f, p->getElapsed(), 1e-6);
    EXPECT_EQ(2, countOf(actionLog(), "p.start"));
    EXPECT_EQ(1u, running());
}

// The inner move is given 1 - t. It is a relative move started at x = 10, so time 0 puts the node
// at 110 and time 1 brings it back to 10.
TEST_F(IntervalTest, ReverseTimeStartsAtTheEndAndComesBack)
{
    node->setPosition(CCPoint(10, 20));
    run(CCReverseTime::create(CCMoveBy::create(1, CCPoint(100, 0))));
    tick(0.25f);
    EXPECT_FLOAT_EQ(110, node->getPositionX());
    tick(0.25f, 4);
    EXPECT_NEAR(10, node->getPositionX(), 1e-4);
    EXPECT_FLOAT_EQ(20, node->getPositionY());
    EXPECT_EQ(0u, running());
}

TEST_F(IntervalTest, TargetedActionMovesTheForcedTargetWhileListedUnderItsNode)
{
    CCNode* other = CCNode::create();
    CCMoveBy* move = CCMoveBy::create(1, CCPoint(50, 0));
    CCTargetedAction* targeted = CCTargetedAction::create(other, move);
    run(targeted);
    // The manager files the action under the node it was added to, even though the move acts on
    // another one. Removing the actions of the other node would therefore not stop it.
    EXPECT_EQ(1u, running());
    EXPECT_EQ(0u, running(other));
    // The first tick is at time 0 and the second at 0.5, so the move of 50 is half done at 25.
    tick(0.5f, 2);
    EXPECT_FLOAT_EQ(25, other->getPositionX());
    EXPECT_FLOAT_EQ(0, node->getPositionX());
    EXPECT_EQ(other, move->getTarget());
    targeted->stop();  // the inner action, then the targeted one
    EXPECT_EQ(nullptr, move->getTarget());
    EXPECT_EQ(nullptr, targeted->getTarget());
}

TEST_F(IntervalTest, NullInnerActionsAreRefusedAfterTheAssertion)
{
    // The engine takes the assertion reports, so the test can go on after each refused call and
    // compare their texts at the end.
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    CCFiniteTimeAction* some = Probe::make("p", 1);
    EXPECT_EQ(nullptr, CCRepeat::create(nullptr, 3));
    EXPECT_EQ(nullptr, CCRepeatForever::create(nullptr));
    EXPECT_EQ(nullptr, CCTargetedAction::create(node, nullptr));
    EXPECT_EQ(nullptr, CCSequence::createWithTwoActions(nullptr, some));
    EXPECT_EQ(nullptr, CCSequence::createWithTwoActions(some, nullptr));
    EXPECT_EQ(nullptr, CCSpawn::createWithTwoActions(nullptr, some));
    EXPECT_EQ(nullptr, CCSpawn::createWithTwoActions(some, nullptr));
    EXPECT_EQ(nullptr, CCReverseTime::create(nullptr));
    EXPECT_EQ(nullptr, CCActionEase::create(nullptr));
    // Nine calls give nine reports in the order of the calls. The text is the condition as the
    // preprocessor spells it, and __null is how GCC and Clang expand NULL, so another compiler
    // could word it differently.
    EXPECT_EQ(
        (std::vector<std::string>{"pAction != __null", "pAction != __null", "pAction != __null", "pActionOne != __null",
                                  "pActionTwo != __null", "pAction1 != __null", "pAction2 != __null",
                                  "pAction != __null", "CCActionEase: the inner action is nil"}),
        engine->asserts);
    RecordingScriptEngine::uninstall();
}

TEST_F(IntervalTest, CopiesKeepClassTagAndChildren)
{
    CCSequence* sequence = CCSequence::create(Probe::make("a", 1), Probe::make("b", 2), nullptr);
    sequence->setTag(42);
    // copy() hands over ownership, so the loop near the end releases each entry. The arrays for
    // classes and durations below run parallel to this one and must keep its order.
    CCObject* copies[] = {
        sequence->copy(),
        CCSpawn::createWithTwoActions(Probe::make("a", 1), Probe::make("b", 2))->copy(),
        CCRepeat::create(Probe::make("a", 1), 4)->copy(),
        CCRepeatForever::create(Probe::make("a", 1))->copy(),
        CCReverseTime::create(Probe::make("a", 1))->copy(),
        CCDelayTime::create(1.5f)->copy(),
        CCTargetedAction::create(node, Probe::make("a", 1))->copy(),
    };
    const char* classes[] = {typeid(CCSequence).name(), typeid(CCSpawn).name(), typeid(CCRepeat).name(),
                             typeid(CCRepeatForever).name(), typeid(CCReverseTime).name(),
                             typeid(CCDelayTime).name(), typeid(CCTargetedAction).name()};
    // The sequence adds 1 + 2, the spawn keeps the longer 2, and the repeat makes 4 times 1.
    // Repeating forever reports 0, since it has no end.
    const float durations[] = {3, 2, 4, 0, 1, 1.5f, 1};
    for (size_t i = 0; i < sizeof(copies) / sizeof(copies[0]); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_STREQ(classes[i], typeid(*copies[i]).name());
        EXPECT_FLOAT_EQ(durations[i], static_cast<CCFiniteTimeAction*>(copies[i])->getDuration());
        // A copy must not take over a target, because it has not been started on any node.
        EXPECT_EQ(nullptr, static_cast<CCAction*>(copies[i])->getTarget());
    }
    EXPECT_EQ(42, static_cast<CCAction*>(copies[0])->getTag());
    EXPECT_EQ(4u, static_cast<CCRepeat*>(copies[2])->getTimes());
    EXPECT_EQ(node, static_cast<CCTargetedAction*>(copies[6])->getForcedTarget());

    // The copy runs copies of the children: the originals are never started.
    run(static_cast<CCAction*>(copies[0]));
    // Eight ticks of 0.5 reach 3.5 seconds, which is past the length of 3, so the second child is
    // stopped as well.
    tick(0.5f, 8);
    EXPECT_EQ(0, countOf(actionLog(), "a.start"));
    EXPECT_EQ(1, countOf(actionLog(), "a'.start"));
    EXPECT_EQ(1, countOf(actionLog(), "b'.stop"));
    // The manager holds its own reference to the first copy while it is listed, so releasing the
    // test's share here is fine for that one too.
    for (CCObject* c : copies)
        c->release();

    ExtraAction* extra = ExtraAction::create();
    extra->setTag(5);
    // The zone points at the sequence, yet the result is a new ExtraAction. Its tag of -1 shows
    // that the 5 is not carried over either, unlike in the copies above.
    CCZone zone(sequence);
    CCObject* extraCopy = extra->copyWithZone(&zone);
    EXPECT_STREQ(typeid(ExtraAction).name(), typeid(*extraCopy).name());
    EXPECT_EQ(-1, static_cast<CCAction*>(extraCopy)->getTag());
    extraCopy->release();
}

// Actions nest at most kCCActionMaxNesting levels (an array folds into one level per action):
// each walk of the deepest chain (start, update, stop, copy, reverse, its end) recurses that far
// and fits the stack; a longer array, or one more level however made, is refused with a log line
// naming the limit.
TEST_F(IntervalTest, ActionsNestAtMostTheLimitAndEveryWalkOfTheDeepestChainRuns)
{
    for (const bool spawn : {false, true})
    {
        SCOPED_TRACE(spawn ? "spawn" : "sequence");
        CCArray* actions = CCArray::create();
        for (unsigned int i = 0; i < kCCActionMaxNesting; ++i)
            actions->addObject(CCMoveBy::create(0.001f, CCPoint(1, 0)));
        // Both branches are cast to the common base because the conditional operator needs one
        // type for its result.
        CCActionInterval* chain = spawn ? static_cast<CCActionInterval*>(CCSpawn::create(actions))
                                        : static_cast<CCActionInterval*>(CCSequence::create(actions));
        ASSERT_NE(nullptr, chain);
        // Folding n actions into pairs takes n - 1 steps, and each adds a level.
        EXPECT_EQ(kCCActionMaxNesting - 1, chain->getNesting());
        // The copy is made before the chain runs, so that starting it later walks the whole depth
        // again from a fresh state.
        CCObject* copy = chain->copy();
        ASSERT_NE(nullptr, chain->reverse());
        node->setPosition(CCPoint(0, 0));
        run(chain);
        tick(0.0005f);
        // The sequence lasts 10000 times 0.001, which is 10 seconds, so one jump ends it at x =
        // 10000. The spawn lasts only 0.001, so after half of that each of its 10000 moves has
        // added 0.5, which makes 5000.
        tick(spawn ? 0.0005f : 10.0f);
        // Each level divides the time again: the float steps lose a little on the way down.
        EXPECT_NEAR(spawn ? 5000.0f : 10000.0f, node->getPositionX(), 1.0f);
        mgr->removeAllActions();
        run(static_cast<CCAction*>(copy));
        // The manager holds the copy from here on, so the removal two lines below lets go of the
        // last reference and takes the deep chain down.
        copy->release();
        tick(0.0005f);
        mgr->removeAllActions();
    }

    // The capture begins only now, so the log holds the refusals and nothing from the two deep
    // runs.
    StdoutCapture out;
    CCArray* many = CCArray::create();
    CCMoveBy* step = CCMoveBy::create(0.001f, CCPoint(1, 0));
    // The same move is added each time, so the array is long without 300000 separate actions.
    for (int i = 0; i < 300000; ++i)
        many->addObject(step);
    EXPECT_EQ(nullptr, CCSequence::create(many));
    EXPECT_EQ(nullptr, CCSpawn::create(many));
    CCFiniteTimeAction* deep = step;
    // The single move has nesting 0 and each wrap adds one, so after the loop the chain sits
    // exactly at the limit and is still accepted.
    for (unsigned int i = 0; i < kCCActionMaxNesting; ++i)
        deep = CCSequence::createWithTwoActions(deep, step);
    EXPECT_EQ(kCCActionMaxNesting, deep->getNesting());
    // One more level is refused whether the deep chain comes first or second, and by wrappers that
    // hold a single action as well.
    EXPECT_EQ(nullptr, CCSequence::createWithTwoActions(step, deep));
    EXPECT_EQ(nullptr, CCSpawn::createWithTwoActions(deep, step));
    EXPECT_EQ(nullptr, CCRepeat::create(deep, 2));
    EXPECT_EQ(nullptr, CCReverseTime::create(deep));
    const std::string log = out.finish();
    EXPECT_NE(std::string::npos,
              log.find("CCSequence: an array of 300000 actions nests past kCCActionMaxNesting (10000 levels); it is "
                       "refused"))
        << log.substr(0, 400);
    EXPECT_NE(std::string::npos, log.find("CCSpawn: an array of 300000 actions"));
    EXPECT_NE(std::string::npos,
              log.find("CCAction: actions nest at most 10000 levels deep (kCCActionMaxNesting); this one is refused"));
}

TEST_F(IntervalTest, ReversesOfCompositesPlayTheirChildrenBackwards)
{
    node->setPosition(CCPoint(0, 0));
    // The lengths are 1, then 2 for the padded spawn, then 2 times 0.5, so 4 seconds in all. The
    // node ends at x = 100 + 20 = 120 and y = 50 + 20 = 70.
    CCFiniteTimeAction* forward = CCSequence::create(CCMoveBy::create(1, CCPoint(100, 0)),
                                                     CCSpawn::createWithTwoActions(CCMoveBy::create(1, CCPoint(0, 50)),
                                                                                   CCDelayTime::create(2)),
                                                     CCRepeat::create(CCMoveBy::create(0.5f, CCPoint(10, 10)), 2),
                                                     nullptr);
    // The reverse is built before the forward action has run, so it can depend only on the
    // parameters of the children and not on where they took the node.
    CCFiniteTimeAction* back = static_cast<CCActionInterval*>(forward)->reverse();
    ASSERT_TRUE(back);
    EXPECT_STREQ(typeid(CCSequence).name(), typeid(*back).name());
    EXPECT_FLOAT_EQ(forward->getDuration(), back->getDuration());
    run(forward);
    EXPECT_GT(stepsUntilDone(0.1f), 0);
    EXPECT_NEAR(120, node->getPositionX(), 1e-3);
    EXPECT_NEAR(70, node->getPositionY(), 1e-3);
    // The moves are relative, so the reverse starts from (120, 70), where the forward run left the
    // node, and returns it to the origin only if every child was reversed.
    run(back);
    EXPECT_GT(stepsUntilDone(0.1f), 0);
    EXPECT_NEAR(0, node->getPositionX(), 1e-3);
    EXPECT_NEAR(0, node->getPositionY(), 1e-3);
}

}  // namespace
