#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "actions/CCAccelAmplitude.h"
#include "actions/CCAccelDeccelAmplitude.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCDeccelAmplitude.h"
#include "actions/CCEaseIn.h"
#include "actions/CCFollow.h"
#include "actions/CCMoveBy.h"
#include "actions/CCRepeat.h"
#include "actions/CCRepeatForever.h"
#include "actions/CCReverseTime.h"
#include "actions/CCSequence.h"
#include "actions/CCSpawn.h"
#include "actions/CCSpeed.h"
#include "actions/CCTargetedAction.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCWeakRef.h"
#include "support/RecordingScriptEngine.h"
#include "support/ScopedLogLevel.h"
#include "support/TestHelpers.h"

using namespace lantern;

namespace {

std::vector<std::string> g_log;

// An action that logs its steps and stops and runs a hook once from its step.
class Scripted : public CCAction
{
public:
    static Scripted* make(const std::string& name, int stepsUntilDone = 1000)
    {
        Scripted* a = new Scripted();
        a->name = name;
        a->left = stepsUntilDone;
        a->autorelease();
        return a;
    }
    void startWithTarget(CCNode* t) override
    {
        CCAction::startWithTarget(t);
        g_log.push_back(name + ".start");
    }
    void step(float) override
    {
        g_log.push_back(name + ".step");
        --left;
        if (hook)
        {
            auto h = hook;
            hook = nullptr;
            h();
        }
    }
    bool isDone() override { return left <= 0; }
    void stop() override
    {
        g_log.push_back(name + ".stop");
        CCAction::stop();
        if (stopHook)
        {
            auto h = stopHook;
            stopHook = nullptr;
            h();
        }
    }
    std::string name;
    int left = 0;
    std::function<void()> hook;
    std::function<void()> stopHook;
};

// A one-second interval action that records its last time fraction.
class Fraction : public CCActionInterval
{
public:
    static Fraction* make(float d)
    {
        Fraction* f = new Fraction();
        f->initWithDuration(d);
        f->autorelease();
        return f;
    }
    void update(float t) override { last = t; }
    CCActionInterval* reverse() override { return make(m_fDuration); }
    float last = -1;
};

class ActionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        CCPoolManager::sharedPoolManager()->push();
        mgr = new CCActionManager();
        a = CCNode::create();
        b = CCNode::create();
    }
    void TearDown() override
    {
        mgr->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
public:
    std::vector<std::string> tick()
    {
        g_log.clear();
        mgr->update(0.1f);
        return g_log;
    }
    CCActionManager* mgr = nullptr;
    CCNode* a = nullptr;
    CCNode* b = nullptr;
};

TEST_F(ActionManagerTest, ReentrancyTable)
{
    using V = std::vector<std::string>;
    struct Case
    {
        const char* what;
        // Hook run from x's step; x, y, z are on node a, w on node b.
        std::function<void(ActionManagerTest*, Scripted*, Scripted*, Scripted*, Scripted*)> hook;
        V tick1, tick2;
    };
    const std::vector<Case> cases = {
        {"x stops itself: released after its step, not stopped, y still stepped",
         [](ActionManagerTest* t, Scripted* x, Scripted*, Scripted*, Scripted*) { t->mgr->removeAction(x); },
         V{"x.step", "y.step", "z.step", "w.step"}, V{"y.step", "z.step", "w.step"}},
        {"x removes z behind it: z is not stepped",
         [](ActionManagerTest* t, Scripted*, Scripted*, Scripted* z, Scripted*) { t->mgr->removeAction(z); },
         V{"x.step", "y.step", "w.step"}, V{"x.step", "y.step", "w.step"}},
        {"y removes x in front of it: z is not skipped",
         nullptr, V{"x.step", "y.step", "z.step", "w.step"}, V{"y.step", "z.step", "w.step"}},
        {"x stops all of its node's actions: the visit ends after x",
         [](ActionManagerTest* t, Scripted*, Scripted*, Scripted*, Scripted*) { t->mgr->removeAllActionsFromTarget(t->a); },
         V{"x.step", "w.step"}, V{"w.step"}},
        {"x adds to its own node: stepped in the same tick",
         [](ActionManagerTest* t, Scripted*, Scripted*, Scripted*, Scripted*) {
             t->mgr->addAction(Scripted::make("n"), t->a, false);
         },
         V{"x.step", "n.start", "y.step", "z.step", "n.step", "w.step"}, V{"x.step", "y.step", "z.step", "n.step", "w.step"}},
        {"x removes node b's actions: its record goes at once, the tick goes on safely",
         [](ActionManagerTest* t, Scripted*, Scripted*, Scripted*, Scripted*) { t->mgr->removeAllActionsFromTarget(t->b); },
         V{"x.step", "y.step", "z.step"}, V{"x.step", "y.step", "z.step"}},
        {"x adds to a new target: its record is appended and stepped in this tick",
         [](ActionManagerTest* t, Scripted*, Scripted*, Scripted*, Scripted*) {
             CCNode* c = CCNode::create();
             t->mgr->addAction(Scripted::make("c"), c, false);
         },
         V{"x.step", "c.start", "y.step", "z.step", "w.step", "c.step"}, V{"x.step", "y.step", "z.step", "w.step", "c.step"}},
        {"x stops all of its node's actions and adds one: the record stays",
         [](ActionManagerTest* t, Scripted*, Scripted*, Scripted*, Scripted*) {
             t->mgr->removeAllActionsFromTarget(t->a);
             t->mgr->addAction(Scripted::make("n"), t->a, false);
         },
         V{"x.step", "n.start", "w.step"}, V{"n.step", "w.step"}},
        {"x calls the manager's update: refused, nothing is stepped twice",
         [](ActionManagerTest* t, Scripted*, Scripted*, Scripted*, Scripted*) { t->mgr->update(0.1f); },
         V{"x.step", "y.step", "z.step", "w.step"}, V{"x.step", "y.step", "z.step", "w.step"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mgr->removeAllActions();
        Scripted* x = Scripted::make("x");
        Scripted* y = Scripted::make("y");
        Scripted* z = Scripted::make("z");
        Scripted* w = Scripted::make("w");
        mgr->addAction(x, a, false);
        mgr->addAction(y, a, false);
        mgr->addAction(z, a, false);
        mgr->addAction(w, b, false);
        if (c.hook)
        {
            auto fn = c.hook;
            x->hook = [=] { fn(this, x, y, z, w); };
        }
        else
        {
            y->hook = [=] { mgr->removeAction(x); };
        }
        EXPECT_EQ(tick(), c.tick1);
        EXPECT_EQ(tick(), c.tick2);
    }
    mgr->removeAllActions();
}

TEST_F(ActionManagerTest, DoneActionsAreStoppedAndRemoved)
{
    Scripted* once = Scripted::make("once", 1);
    Scripted* twice = Scripted::make("twice", 2);
    mgr->addAction(once, a, false);
    mgr->addAction(twice, a, false);
    EXPECT_EQ(tick(), (std::vector<std::string>{"once.step", "once.stop", "twice.step"}));
    EXPECT_EQ(once->getTarget(), nullptr);
    EXPECT_EQ(once->getOriginalTarget(), a);
    EXPECT_EQ(tick(), (std::vector<std::string>{"twice.step", "twice.stop"}));
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), 0u);
    EXPECT_EQ(a->retainCount(), 1u);  // the manager and the stopped actions let go
}

TEST_F(ActionManagerTest, ADoneActionRemovedByItsOwnStopIsGivenBackOnceAndTheNextOneRuns)
{
    const std::vector<std::function<void(ActionManagerTest*, Scripted*)>> removals = {
        [](ActionManagerTest* t, Scripted* x) { t->mgr->removeAction(x); },
        [](ActionManagerTest* t, Scripted*) { t->mgr->removeAllActionsFromTarget(t->a); },
    };
    for (size_t i = 0; i < removals.size(); ++i)
    {
        SCOPED_TRACE(i);
        Scripted* x = Scripted::make("x", 1);
        Scripted* y = Scripted::make("y");
        Scripted* z = Scripted::make("z");
        mgr->addAction(x, a, false);
        mgr->addAction(y, a, false);
        mgr->addAction(z, b, false);
        auto removal = removals[i];
        x->stopHook = [=] { removal(this, x); };
        const unsigned int yHeld = y->retainCount();
        const std::vector<std::string> first = tick();
        EXPECT_EQ(first.front(), "x.step");
        EXPECT_EQ(first.back(), "z.step");
        // Only the pool's reference is left: the manager's and the pass's are given back.
        EXPECT_EQ(x->retainCount(), 1u);
        EXPECT_EQ(z->retainCount(), 2u);
        if (i == 0)
        {
            EXPECT_EQ(y->retainCount(), yHeld);
            EXPECT_EQ(tick(), (std::vector<std::string>{"y.step", "z.step"}));
        }
        mgr->removeAllActions();
    }
}

TEST_F(ActionManagerTest, TheManagerHoldsTheNodeTheActionDoesNotAndItRunsOnOneAtATime)
{
    CCNode* node = new CCNode();
    CCWeakRef<CCNode> watch(node);
    Scripted* x = Scripted::make("x");
    x->retain();
    mgr->addAction(x, node, false);
    mgr->addAction(x, b, false);  // refused: x runs on node
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(b), 0u);
    EXPECT_EQ(x->getOriginalTarget(), node);
    node->release();  // the manager's reference keeps it
    ASSERT_TRUE(watch);
    // As a cleanup does: not stopped, and the node goes with the pool.
    CCPoolManager::sharedPoolManager()->push();
    mgr->removeAllActionsFromTarget(node);
    EXPECT_TRUE(watch);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_FALSE(watch);
    EXPECT_EQ(x->getTarget(), nullptr);
    EXPECT_EQ(x->getOriginalTarget(), nullptr);
    g_log.clear();
    x->step(0.1f);  // a script may still step it: no node to reach
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.step"}));
    mgr->addAction(x, b, false);  // running nowhere now: b may take it
    EXPECT_EQ(x->getOriginalTarget(), b);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(b), 1u);
    mgr->removeAllActions();
    x->release();
}

TEST_F(ActionManagerTest, ANodeWhoseUserObjectIsItsOwnActionIsFreedOnceItsActionsGo)
{
    const std::vector<std::pair<const char*, std::function<CCAction*(CCNode*)>>> cases = {
        {"repeat forever", [](CCNode*) { return CCRepeatForever::create(Fraction::make(1)); }},
        {"targeted at itself", [](CCNode* n) { return CCTargetedAction::create(n, Fraction::make(1)); }},
        {"follow of itself", [](CCNode* n) { return CCFollow::create(n); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        CCNode* node = new CCNode();
        CCWeakRef<CCNode> watch(node);
        CCAction* action = c.second(node);
        node->setUserObject(action);
        mgr->addAction(action, node, false);
        mgr->update(0.1f);
        node->release();
        CCPoolManager::sharedPoolManager()->push();
        mgr->removeAllActionsFromTarget(node);
        CCPoolManager::sharedPoolManager()->pop();
        EXPECT_FALSE(watch);
    }
}

TEST_F(ActionManagerTest, AForcedTargetThatEndsMidRunIsReadAsGoneWhileItsHolderIsStepped)
{
    CCNode* forced = new CCNode();
    CCMoveBy* move = CCMoveBy::create(1, CCPoint(10, 0));
    mgr->addAction(CCTargetedAction::create(forced, move), a, false);
    mgr->update(0.1f);
    mgr->update(0.1f);
    EXPECT_EQ(move->getTarget(), forced);
    forced->release();  // the targeted action does not hold it
    mgr->update(0.1f);  // steps a, which the manager holds: the forced target reads null
    EXPECT_EQ(move->getTarget(), nullptr);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), 1u);
    mgr->removeAllActions();
}

TEST_F(ActionManagerTest, WhileANodeIsSteppedOtherActionsReadTheirOwnTargets)
{
    // x runs on a; y on b; z ran on a node that has ended; w was stopped on a.
    CCNode* gone = new CCNode();
    Scripted* x = Scripted::make("x");
    Scripted* y = Scripted::make("y");
    Scripted* z = Scripted::make("z");
    Scripted* w = Scripted::make("w");
    z->retain();
    mgr->addAction(x, a, false);
    mgr->addAction(y, b, false);
    mgr->addAction(z, gone, false);
    mgr->addAction(w, a, false);
    mgr->removeAction(w);
    w->stop();
    mgr->removeAllActionsFromTarget(gone);
    gone->release();
    std::vector<CCNode*> seen;
    x->hook = [&] {
        seen = {x->getTarget(), x->getOriginalTarget(), y->getTarget(), y->getOriginalTarget(), z->getTarget(),
                z->getOriginalTarget(), w->getTarget(), w->getOriginalTarget()};
    };
    tick();
    EXPECT_EQ(seen, (std::vector<CCNode*>{a, a, b, b, nullptr, nullptr, nullptr, a}));
    mgr->removeAllActions();
    z->release();
}

TEST_F(ActionManagerTest, WrappersStopTheirInnerActions)
{
    const std::vector<std::pair<const char*, std::function<CCAction*(CCActionInterval*)>>> cases = {
        {"repeat forever", [](CCActionInterval* i) { return CCRepeatForever::create(i); }},
        {"targeted", [this](CCActionInterval* i) { return CCTargetedAction::create(b, i); }},
        {"accel amplitude", [](CCActionInterval* i) { return CCAccelAmplitude::create(i, 1); }},
        {"deccel amplitude", [](CCActionInterval* i) { return CCDeccelAmplitude::create(i, 1); }},
        {"accel-deccel amplitude", [](CCActionInterval* i) { return CCAccelDeccelAmplitude::create(i, 1); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        Fraction* inner = Fraction::make(1);
        CCAction* outer = c.second(inner);
        outer->startWithTarget(a);
        ASSERT_NE(inner->getTarget(), nullptr);
        outer->stop();
        EXPECT_EQ(inner->getTarget(), nullptr);
        EXPECT_EQ(outer->getTarget(), nullptr);
    }
}

TEST_F(ActionManagerTest, AnInnerActionRunningOnAnotherNodeIsLeftToItAndACopyRunsInstead)
{
    using Make = std::function<CCAction*(CCFiniteTimeAction*)>;
    const std::vector<std::pair<const char*, Make>> cases = {
        {"sequence", [](CCFiniteTimeAction* m) { return CCSequence::createWithTwoActions(m, Fraction::make(1)); }},
        {"spawn", [](CCFiniteTimeAction* m) { return CCSpawn::createWithTwoActions(Fraction::make(1), m); }},
        {"ease", [](CCFiniteTimeAction* m) { return CCEaseIn::create(static_cast<CCActionInterval*>(m), 2); }},
        {"speed", [](CCFiniteTimeAction* m) { return CCSpeed::create(static_cast<CCActionInterval*>(m), 1); }},
        {"repeat", [](CCFiniteTimeAction* m) { return CCRepeat::create(m, 2); }},
        {"repeat forever", [](CCFiniteTimeAction* m) { return CCRepeatForever::create(static_cast<CCActionInterval*>(m)); }},
        {"reverse time", [](CCFiniteTimeAction* m) { return CCReverseTime::create(m); }},
        {"targeted", [this](CCFiniteTimeAction* m) { return CCTargetedAction::create(b, m); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        lantern::test::StdoutCapture out;
        Fraction* m = Fraction::make(10);
        mgr->addAction(m, a, false);
        CCAction* composite = c.second(m);
        mgr->addAction(composite, b, false);
        mgr->update(0.1f);
        mgr->update(0.1f);
        EXPECT_EQ(m->getTarget(), a);  // the first node keeps its action
        EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), 1u);
        EXPECT_NE(out.finish().find("already runs on another node"), std::string::npos);
        mgr->removeAllActions();
    }

    // The other way round: an action running inside a composite is refused to a second node.
    lantern::test::StdoutCapture out;
    Fraction* m = Fraction::make(10);
    mgr->addAction(CCSequence::createWithTwoActions(m, Fraction::make(1)), b, false);
    mgr->update(0.1f);
    ASSERT_EQ(m->getTarget(), b);
    mgr->addAction(m, a, false);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), 0u);
    EXPECT_EQ(m->getTarget(), b);
    mgr->removeAllActions();
    // Once its composite no longer runs, the action is free to run elsewhere.
    mgr->addAction(m, a, false);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), 1u);
    mgr->removeAllActions();
}

// Raises from the start of a copy: as an action's copy does that cannot run a second time (an
// engine assertion unwinds as a script's error does).
class CopyStartRaises : public CCActionInterval
{
public:
    static CopyStartRaises* make()
    {
        CopyStartRaises* c = new CopyStartRaises();
        c->initWithDuration(1);
        c->autorelease();
        return c;
    }
    CCObject* copyWithZone(CCZone*) override
    {
        CopyStartRaises* c = new CopyStartRaises();
        c->initWithDuration(m_fDuration);
        c->copied = true;
        return c;
    }
    void startWithTarget(CCNode* t) override
    {
        if (copied)
            throw std::runtime_error("the copy cannot start");
        CCActionInterval::startWithTarget(t);
    }
    bool copied = false;
};

// Raises from its copy: a composite's copy of it is left half made.
class CopyRaises : public Fraction
{
public:
    static CopyRaises* make()
    {
        CopyRaises* c = new CopyRaises();
        c->initWithDuration(1);
        c->autorelease();
        return c;
    }
    CCObject* copyWithZone(CCZone*) override { throw std::runtime_error("no copy"); }
};

// What a composite makes is its own from the moment it is made: the copy of an inner action that
// runs elsewhere is in the composite's slot before it starts, and a copy half made when an inner
// copy raises goes.
TEST_F(ActionManagerTest, CopiesThatRaiseMidWayLeaveNothingHalfOwned)
{
    CopyStartRaises* elsewhere = CopyStartRaises::make();
    mgr->addAction(elsewhere, a, false);
    const unsigned int held = elsewhere->retainCount();
    CCReverseTime* reverse = CCReverseTime::create(elsewhere);
    EXPECT_EQ(held + 1, elsewhere->retainCount());
    EXPECT_THROW(mgr->addAction(reverse, b, false), std::runtime_error);
    // The reverse gave up its reference for the copy it holds now.
    EXPECT_EQ(held, elsewhere->retainCount());
    mgr->removeAllActions();

    const int living = CCObject::s_livingCount;
    CCSequence* sequence = CCSequence::createWithTwoActions(Fraction::make(1), CopyRaises::make());
    const int withSequence = CCObject::s_livingCount;
    EXPECT_THROW(sequence->copy(), std::runtime_error);
    EXPECT_EQ(withSequence, CCObject::s_livingCount);
    EXPECT_GT(withSequence, living);
}

// A script may step an action its manager runs, as the manager would. A script callback inside
// the step that stops the action (here its node's actions) frees nothing under the step: the
// call-function action holds itself and the outermost action it runs in for the callback.
TEST_F(ActionManagerTest, AScriptsStepOfARunningActionWhoseCallbackStopsItFreesNothingUnderIt)
{
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    engine->onCall = [this](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeCallFuncActionEvent")
            mgr->removeAllActionsFromTarget(a);
    };
    // Only the manager holds the action.
    CCPoolManager::sharedPoolManager()->push();
    CCRepeatForever* forever =
        CCRepeatForever::create(CCSequence::createWithTwoActions(Fraction::make(0.5f), CCCallFuncN::create(7)));
    mgr->addAction(forever, a, false);
    CCPoolManager::sharedPoolManager()->pop();
    CCWeakRef<CCRepeatForever> kept(forever);
    forever->step(-1);
    forever->step(10);
    // The script's step runs to its end (the sequence once more after the callback stopped it);
    // the stop ends it for the manager.
    EXPECT_EQ(2, engine->count("executeCallFuncActionEvent"));
    EXPECT_EQ(0u, mgr->numberOfRunningActionsInTarget(a));
    EXPECT_TRUE(kept) << "ends with the frame's pool, not under the step";
    RecordingScriptEngine::uninstall();
}

TEST_F(ActionManagerTest, PausedTargets)
{
    Scripted* x = Scripted::make("x");
    mgr->addAction(x, a, true);  // started at once, not stepped
    EXPECT_EQ(g_log, (std::vector<std::string>{"x.start"}));
    EXPECT_TRUE(tick().empty());
    mgr->addAction(Scripted::make("y"), a, false);  // the existing record stays paused
    EXPECT_TRUE(tick().empty());
    mgr->resumeTarget(a);
    EXPECT_EQ(tick(), (std::vector<std::string>{"x.step", "y.step"}));

    mgr->addAction(Scripted::make("w"), b, false);
    mgr->pauseTarget(a);
    CCSet* paused = mgr->pauseAllRunningActions();  // only b: a was paused already
    EXPECT_EQ(paused->count(), 1);
    EXPECT_TRUE(paused->containsObject(b));
    mgr->resumeTargets(paused);
    EXPECT_EQ(tick(), (std::vector<std::string>{"w.step"}));
    mgr->pauseTarget(CCNode::create());  // no record: ignored
    mgr->removeAllActions();
}

TEST_F(ActionManagerTest, TagsAndMessages)
{
    Scripted* x = Scripted::make("x");
    Scripted* y = Scripted::make("y");
    x->setTag(7);
    y->setTag(7);
    mgr->addAction(x, a, false);
    mgr->addAction(y, a, false);
    EXPECT_EQ(mgr->getActionByTag(7, a), x);
    mgr->removeActionByTag(7, a);  // the first match only
    EXPECT_EQ(mgr->getActionByTag(7, a), y);

    {
        // A missing tag is normal operation: a debug line only.
        lantern::test::StdoutCapture quiet;
        EXPECT_EQ(mgr->getActionByTag(8, a), nullptr);
        EXPECT_EQ(quiet.finish().find("Action not found"), std::string::npos);
    }
    lantern::test::StdoutCapture out;
    lantern::test::ScopedLogLevel debug;
    EXPECT_EQ(mgr->getActionByTag(8, b), nullptr);  // no record: no log
    EXPECT_EQ(mgr->getActionByTag(8, a), nullptr);
    mgr->addAction(y, a, false);  // listed twice
    mgr->addAction(nullptr, a, false);
    Scripted* orphan = Scripted::make("orphan");
    orphan->startWithTarget(b);
    mgr->removeAction(orphan);
    std::string text = out.finish();
    EXPECT_EQ(text.find("getActionByTag(tag = 8): Action not found"),
              text.rfind("getActionByTag(tag = 8): Action not found"));
    EXPECT_NE(text.find("lantern : getActionByTag(tag = 8): Action not found"), std::string::npos);
    EXPECT_NE(text.find("Assert failed: ! ccArrayContainsObject(pElement->actions, pAction)"), std::string::npos);
    EXPECT_NE(text.find("Assert failed: pAction != __null"), std::string::npos);
    EXPECT_NE(text.find("Lantern: removeAction: Target not found"), std::string::npos);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), 1u);
    mgr->removeAllActions();
}

// Many actions on one node (a walk of the list per add would be 5e9 steps here); the listed
// flag that stands for that walk is cleared by every way out of the list, and a listed action
// is refused before a record is made for the new target.
TEST_F(ActionManagerTest, ManyActionsOnOneNodeAndTheListedFlagKeptInStep)
{
    const unsigned int n = 100000;
    std::vector<Fraction*> actions;
    for (unsigned int i = 0; i < n; ++i)
    {
        actions.push_back(Fraction::make(1.0f));
        actions.back()->setTag(int(i % 3));
        mgr->addAction(actions.back(), a, false);
    }
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), n);

    Fraction* stoppedByHand = actions[n / 2];
    stoppedByHand->stop();  // no target, still listed
    {
        lantern::test::StdoutCapture out;
        mgr->addAction(actions[n - 1], a, false);
        mgr->addAction(stoppedByHand, b, false);
        const std::string text = out.finish();
        const std::string refusal = "Assert failed: ! ccArrayContainsObject(pElement->actions, pAction)";
        size_t refusals = 0;
        for (size_t at = text.find(refusal); at != std::string::npos; at = text.find(refusal, at + 1))
            ++refusals;
        EXPECT_EQ(refusals, 2u);
    }
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), n);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(b), 0u);

    // Taken out one by one, by tag, all at once, or done: each can be added again.
    mgr->removeAction(stoppedByHand);
    mgr->removeActionByTag(1, a);  // actions[1]
    mgr->addAction(stoppedByHand, b, false);
    mgr->addAction(actions[1], b, false);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(b), 2u);
    mgr->removeAllActionsFromTarget(a);
    for (unsigned int i = 0; i < n; i += 1000)
    {
        if (i != 1 && i != n / 2)
            mgr->addAction(actions[i], b, false);
    }
    const unsigned int onB = mgr->numberOfRunningActionsInTarget(b);
    EXPECT_EQ(onB, 2u + n / 1000 - 1);
    Fraction* brief = Fraction::make(0.05f);
    mgr->addAction(brief, b, false);
    tick();  // starts brief's clock
    tick();  // brief is done and leaves
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(b), onB);
    mgr->addAction(brief, a, false);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(a), 1u);
    mgr->removeAllActions();
}

TEST_F(ActionManagerTest, SpeedScalesTheInnerAction)
{
    Fraction* inner = Fraction::make(1.0f);
    CCSpeed* speed = CCSpeed::create(inner, 2.0f);
    speed->setTag(3);
    mgr->addAction(speed, a, false);
    int steps = 0;
    while (mgr->numberOfRunningActionsInTarget(a) > 0 && steps < 100)
    {
        mgr->update(0.1f);
        ++steps;
    }
    EXPECT_EQ(steps, 6);  // the first step only starts the clock, then 5 x 0.2 s
    EXPECT_FLOAT_EQ(inner->last, 1.0f);

    CCSpeed* copy = static_cast<CCSpeed*>(speed->copy());
    EXPECT_EQ(copy->getTag(), 3);
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(copy->getSpeed(), 2.0f);
    EXPECT_NE(copy->getInnerAction(), inner);
    copy->release();

    CCSpeed* rev = speed->reverse();
    ASSERT_NE(rev, nullptr);
    EXPECT_FLOAT_EQ(rev->getSpeed(), 2.0f);

    // An inner action without a reverse gives no speed action.
    lantern::test::StdoutCapture out;
    CCSpeed* plain = CCSpeed::create(CCActionInterval::create(1), 1);
    EXPECT_EQ(plain->reverse(), nullptr);
    EXPECT_EQ(CCSpeed::create(nullptr, 1), nullptr);
}

TEST_F(ActionManagerTest, FollowBoundaries)
{
    // No GL view here: the window size is zero, so the half screen is (0, 0).
    CCNode* hero = CCNode::create();
    hero->setPosition(100, 50);
    struct Case
    {
        CCRect world;
        float l, r, t, bt;
        bool covered;
        CCPoint expected;
    };
    const std::vector<Case> cases = {
        {CCRectZero, 0, 0, 0, 0, false, ccp(-100, -50)},
        {CCRectMake(0, 0, 1000, 320), -1000, 0, 0, -320, false, ccp(-100, -50)},
        {CCRectMake(50, 0, 10, 10), -60, -50, 0, -10, false, ccp(-60, -10)},
        {CCRectMake(50, 0, -20, 10), -40, -40, 0, -10, false, ccp(-40, -10)},  // x bounds meet
        {CCRectMake(20, 30, 0, 0), -20, -20, -30, -30, true, ccp(7, 7)},
    };
    for (const Case& c : cases)
    {
        CCFollow* f = CCFollow::create(hero, c.world);
        EXPECT_EQ(f->isBoundarySet(), !c.world.equals(CCRectZero));
        EXPECT_FLOAT_EQ(f->leftBoundary, c.l);
        EXPECT_FLOAT_EQ(f->rightBoundary, c.r);
        EXPECT_FLOAT_EQ(f->topBoundary, c.t);
        EXPECT_FLOAT_EQ(f->bottomBoundary, c.bt);
        b->setPosition(7, 7);
        f->startWithTarget(b);
        f->step(0.1f);
        EXPECT_FLOAT_EQ(b->getPosition().x, c.expected.x);
        EXPECT_FLOAT_EQ(b->getPosition().y, c.expected.y);
        EXPECT_TRUE(f->isDone());  // the followed node is not running
        CCFollow* copy = static_cast<CCFollow*>(f->copy());
        EXPECT_FLOAT_EQ(copy->leftBoundary, c.l);
        copy->release();
    }
}

}  // namespace
