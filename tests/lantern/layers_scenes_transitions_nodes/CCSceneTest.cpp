/*
 * Drives the scene's touch dispatch with made-up fingers and compares the order of script events
 * with expected logs. The fixture builds a small tree, enters and visits it, and gives its nodes
 * names, so that a call can be written as "P:capture:began". A test sends phases with send(),
 * reads the events since the last reading with log(), and reads the nodes holding the sequence
 * with targets(). The remaining two tests check the sorting of touchable nodes by drawing order,
 * which decides who is asked first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCSet.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/RecordingScriptEngine.h"
#include "support/TouchInjection.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "touch_dispatcher/CCTouchTargetNode.h"
#include "WindowSize.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

// Indexed by the event number of a recorded call, so the order here has to follow the numbering
// the engine uses.
const char* const kEvents[] = {"began", "moved", "ended", "cancelled", "added", "removed"};

// Scene -> P (whole window) -> A (0,0 60x60) and B (40,40 60x60, drawn after A).
class SceneTouchTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        lantern::test::useWindow(100, 100);
        engine = RecordingScriptEngine::install();
        scene = CCScene::create();
        scene->retain();
        P = node("P", 0, 0, 100, 100);
        A = node("A", 0, 0, 60, 60);
        B = node("B", 40, 40, 60, 60);
        scene->addChild(P);
        P->addChild(A);
        P->addChild(B);
        scene->onEnter();
        A->setTouchEnabled(true);
        B->setTouchEnabled(true);
        // The visit stamps the drawing order by which the hit test ranks A and B; a test that
        // changes the order has to visit again. The answers are hooked up last, after the calls
        // made during set-up.
        scene->visit();
        engine->onCall = [this](const RecordingScriptEngine::Call& c) { answer(c); };
    }
    void TearDown() override
    {
        for (CCTouch* t : touches) t->release();
        scene->onExit();
        scene->cleanup();
        scene->release();
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }

    // Gives the node a touch listener and a name but does not enable touch. P stays that way: it
    // is no target itself and appears in the logs through its capture phase.
    CCNode* node(const std::string& name, float x, float y, float w, float h)
    {
        CCNode* n = CCNode::create();
        n->setPosition(CCPoint(x, y));
        n->setContentSize(CCSize(w, h));
        n->addScriptEventListener(NODE_TOUCH_EVENT, 1);
        names[n] = name;
        return n;
    }

    // The script answer for a call: false where the test asks for it.
    void answer(const RecordingScriptEngine::Call& c)
    {
        // The result is stored under the call's name just before it is needed, so it holds for
        // this one call and is overwritten at the next. The hook runs last and may change the tree
        // in the middle of a dispatch.
        const std::string key = label(c);
        const bool refuse = std::find(refusals.begin(), refusals.end(), key) != refusals.end();
        engine->results[c.name] = refuse ? 0 : 1;
        if (hook) hook(c);
    }

    std::string label(const RecordingScriptEngine::Call& c)
    {
        // The cast does not adjust the address, so the recorded object must be the very CCNode
        // pointer used as key in names. A node without a name is entered with an empty one and
        // shows up as ":began".
        return names[reinterpret_cast<CCNode*>(c.object)] + (c.phase == 0 ? ":capture:" : ":") + kEvents[c.event];
    }

    // Reading empties the record, so a second call returns just what came after the first. Tests
    // call it without using the result to skip events they do not check.
    std::vector<std::string> log()
    {
        std::vector<std::string> out;
        for (const auto& c : engine->calls)
            if (c.name == "executeNodeTouchEvent" || c.name == "executeNodeTouchesEvent") out.push_back(label(c));
        engine->clear();
        return out;
    }

    std::vector<std::string> targets()
    {
        std::vector<std::string> out;
        CCObject* o = nullptr;
        CCARRAY_FOREACH(scene->getTouchTargets(), o)
        out.push_back(names[static_cast<CCTouchTargetNode*>(o)->getNode()]);
        return out;
    }

    // A finger at (x, y) in GL coordinates.
    CCTouch* finger(int id, float x, float y)
    {
        // Touch positions count y from the top, so y is turned over in the window of 100: GL y 5
        // becomes 95. The fixture owns the touch and releases it in TearDown.
        CCTouch* t = new CCTouch();
        t->setTouchInfo(id, x, 100 - y);
        touches.push_back(t);
        return t;
    }
    void move(CCTouch* t, float x, float y) { t->setTouchInfo(t->getID(), x, 100 - y); }

    // Cast by value to test::TouchPhase in send(), so both enums have to keep the same order.
    enum Phase { Began, Moved, Ended, Cancelled };
    void send(Phase phase, std::vector<CCTouch*> ts) { test::sendTouches(static_cast<test::TouchPhase>(phase), ts); }

    RecordingScriptEngine* engine = nullptr;
    CCScene* scene = nullptr;
    CCNode *P = nullptr, *A = nullptr, *B = nullptr;
    std::map<CCNode*, std::string> names;
    std::vector<std::string> refusals;
    std::function<void(const RecordingScriptEngine::Call&)> hook;
    std::vector<CCTouch*> touches;
};

typedef std::vector<std::string> Log;

struct HitCase
{
    const char* what;
    std::function<void(SceneTouchTest&)> setup;
    float x, y;
    Log calls;
    Log targets;
};

TEST_F(SceneTouchTest, BeganTouchFindsItsTargetsFromTheTopmostDrawnNode)
{
    // The point (50, 50) lies in both A (0 to 60) and B (40 to 100). The capture walk starts
    // afresh for each candidate, which is why P is logged a second time whenever the search goes
    // on from B to A. A refusal in a capture skips that candidate, so when P refuses, both B and A
    // are lost.
    const HitCase cases[] = {
        {"only A under the point", nullptr, 10, 10,
         {"P:capture:began", "A:capture:began", "A:began"}, {"A"}},
        {"overlap: B is drawn later and swallows", nullptr, 50, 50,
         {"P:capture:began", "B:capture:began", "B:began"}, {"B"}},
        {"B lets the touch through", [](SceneTouchTest& t) { t.B->setTouchSwallowEnabled(false); }, 50, 50,
         {"P:capture:began", "B:capture:began", "B:began", "P:capture:began", "A:capture:began", "A:began"},
         {"B", "A"}},
        {"B refuses in its capture: passed over although it swallows",
         [](SceneTouchTest& t) { t.refusals = {"B:capture:began"}; }, 50, 50,
         {"P:capture:began", "B:capture:began", "P:capture:began", "A:capture:began", "A:began"}, {"A"}},
        {"the ancestor refuses: nobody below it gets the touch",
         [](SceneTouchTest& t) { t.refusals = {"P:capture:began"}; }, 50, 50,
         {"P:capture:began", "P:capture:began"}, {}},
        {"B answers false to began: a plain node takes the touch anyway",
         [](SceneTouchTest& t) { t.refusals = {"B:began"}; }, 50, 50,
         {"P:capture:began", "B:capture:began", "B:began"}, {"B"}},
        {"B invisible", [](SceneTouchTest& t) { t.B->setVisible(false); }, 50, 50,
         {"P:capture:began", "A:capture:began", "A:began"}, {"A"}},
        {"capture disabled on the ancestor", [](SceneTouchTest& t) { t.P->setTouchCaptureEnabled(false); }, 50, 50,
         {}, {}},
        {"no node under the point", nullptr, 95, 5, {}, {}},
        // Last: it changes the drawing order for good.
        {"A redrawn on top of B", [](SceneTouchTest& t) { t.A->setZOrder(1); t.scene->visit(); }, 50, 50,
         {"P:capture:began", "A:capture:began", "A:began"}, {"A"}},
    };
    int id = 0;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what an earlier case switched, then visits so the stamps match. Each case also
        // lifts its finger and uses a new id: a finger still down would make the next one join the
        // old sequence instead of starting a hit test.
        B->setTouchSwallowEnabled(true);
        B->setVisible(true);
        P->setTouchCaptureEnabled(true);
        scene->visit();
        refusals.clear();
        if (c.setup) c.setup(*this);
        engine->clear();

        CCTouch* t = finger(++id, c.x, c.y);
        send(Began, {t});
        EXPECT_EQ(log(), c.calls);
        EXPECT_EQ(targets(), c.targets);
        send(Ended, {t});
        engine->clear();
        EXPECT_TRUE(scene->getTouchTargets()->count() == 0);
    }
}

TEST_F(SceneTouchTest, LaterPhasesGoOnlyToTheTargetsWithTheCaptureFromTheTop)
{
    refusals = {"B:began", "B:capture:moved"};  // answers of later phases change nothing
    CCTouch* t = finger(1, 50, 50);
    send(Began, {t});
    log();
    move(t, 5, 5);  // outside B now: the sequence still follows B
    send(Moved, {t});
    EXPECT_EQ(log(), (Log{"P:capture:moved", "B:capture:moved", "B:moved"}));
    send(Ended, {t});
    EXPECT_EQ(log(), (Log{"P:capture:ended", "B:capture:ended", "B:ended"}));
    EXPECT_TRUE(targets().empty());

    // A fresh finger shows that a cancelled sequence is cleared just like an ended one, with no
    // target and no live id left.
    CCTouch* u = finger(2, 50, 50);
    send(Began, {u});
    log();
    send(Cancelled, {u});
    EXPECT_EQ(log(), (Log{"P:capture:cancelled", "B:capture:cancelled", "B:cancelled"}));
    EXPECT_TRUE(targets().empty());
    EXPECT_TRUE(scene->getLiveTouchIds().empty());
}

TEST_F(SceneTouchTest, MultiTouchAddsAndRemovesFingersOfTheRunningSequence)
{
    // A takes the fingers as a set and B stays with single touches. B must let the touch through,
    // or A would not become a target of the same sequence.
    A->setTouchMode(kCCTouchesAllAtOnce);
    B->setTouchSwallowEnabled(false);
    scene->visit();

    CCTouch* first = finger(1, 50, 50);
    send(Began, {first});
    EXPECT_EQ(log(), (Log{"P:capture:began", "B:capture:began", "B:began", "P:capture:began", "A:capture:began",
                          "A:began"}));
    EXPECT_EQ(targets(), (Log{"B", "A"}));

    // A second finger joins: only the all-at-once target hears of it, and no hit test is made.
    CCTouch* second = finger(2, 10, 10);
    send(Began, {second});
    EXPECT_EQ(log(), (Log{"P:capture:added", "A:capture:added", "A:added"}));

    // Moving the second finger: B follows the first one only.
    move(second, 12, 12);
    send(Moved, {second});
    EXPECT_EQ(log(), (Log{"P:capture:moved", "A:capture:moved", "A:moved"}));

    // The first finger lifts while the second stays: B's touch ends and B leaves the targets.
    send(Ended, {first});
    EXPECT_EQ(log(), (Log{"P:capture:ended", "B:capture:ended", "B:ended", "P:capture:removed",
                          "A:capture:removed", "A:removed"}));
    EXPECT_EQ(targets(), (Log{"A"}));

    // The sequence ends for A with its last finger; while another one was still down, A was told
    // "removed" and not "ended".
    send(Ended, {second});
    EXPECT_EQ(log(), (Log{"P:capture:ended", "A:capture:ended", "A:ended"}));
    EXPECT_TRUE(targets().empty());
}

TEST_F(SceneTouchTest, AllAtOnceCandidateReceivesTheWholeSetAndIgnoresCaptureAnswers)
{
    // Both fingers lie inside B, yet B gets one "began" for the pair. The refusals would rule B
    // out in one-by-one mode, as the hit table shows, but here they are ignored. A lies under the
    // first finger and still hears nothing.
    B->setTouchMode(kCCTouchesAllAtOnce);
    scene->visit();
    refusals = {"P:capture:began", "B:capture:began"};
    CCTouch* t1 = finger(1, 50, 50);
    CCTouch* t2 = finger(2, 90, 90);
    send(Began, {t1, t2});
    EXPECT_EQ(log(), (Log{"P:capture:began", "B:capture:began", "B:began"}));
    EXPECT_EQ(targets(), (Log{"B"}));
    ASSERT_EQ(scene->getLiveTouchIds().size(), 2u);
}

TEST_F(SceneTouchTest, TargetLeavingTheTreeGetsNoFurtherEvents)
{
    CCTouch* t = finger(1, 50, 50);
    send(Began, {t});
    log();
    // B leaves while it holds the sequence. The touch is not handed on to A, although A also lies
    // under the finger.
    B->removeFromParentAndCleanup(true);
    send(Moved, {t});
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(targets().empty());
    send(Ended, {t});
    EXPECT_TRUE(log().empty());
}

TEST_F(SceneTouchTest, HandlerRemovingTheNextCandidateDuringTheHitTest)
{
    // With swallowing off, A is the next candidate after B, and the hook takes it out of the tree
    // while B is handling its event. A must then be passed over without even a capture call on P.
    // The extra retain keeps the pointer valid for the hook, whose parent check prevents a second
    // removal.
    B->setTouchSwallowEnabled(false);
    A->retain();
    hook = [this](const RecordingScriptEngine::Call& c) {
        if (label(c) == "B:began" && A->getParent()) A->removeFromParentAndCleanup(true);
    };
    CCTouch* t = finger(1, 50, 50);
    send(Began, {t});
    EXPECT_EQ(log(), (Log{"P:capture:began", "B:capture:began", "B:began"}));
    EXPECT_EQ(targets(), (Log{"B"}));
    A->release();
}

TEST_F(SceneTouchTest, SceneWithoutTouchableNodesIgnoresNewTouchesButEndsTheRunningOne)
{
    CCTouch* t = finger(1, 50, 50);
    send(Began, {t});
    log();
    // Switching off the last touchable node stops new sequences, but the scene stays registered
    // with the dispatcher; without that, B would not hear the end of the touch it already holds.
    A->setTouchEnabled(false);
    B->setTouchEnabled(false);
    EXPECT_FALSE(scene->isTouchDispatchingEnabled());
    EXPECT_TRUE(scene->isRegisteredWithTouchDispatcher());
    send(Ended, {t});
    EXPECT_EQ(log(), (Log{"P:capture:ended", "B:capture:ended", "B:ended"}));

    send(Began, {finger(2, 50, 50)});
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(scene->getLiveTouchIds().empty());

    A->setTouchEnabled(true);  // dispatching comes back without a second registration
    EXPECT_TRUE(scene->isTouchDispatchingEnabled());
    EXPECT_EQ(CCDirector::sharedDirector()->getTouchDispatcher()->getStandardHandlers()->count(), 1u);
}

// A scene pushed away by a transition while a finger is down (dispatch is off during the
// transition, so the end of that touch is lost) takes new touches again once it comes back.
TEST_F(SceneTouchTest, SceneComingBackAfterATransitionTakesNewTouches)
{
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    CCTouch* t = finger(1, 10, 10);
    send(Began, {t});
    EXPECT_EQ(targets(), (Log{"A"}));
    log();

    dispatcher->setDispatchEvents(false);  // the transition starts
    scene->onExitTransitionDidStart();
    send(Ended, {t});  // lost
    scene->onExit();   // the transition ends
    dispatcher->setDispatchEvents(true);
    EXPECT_EQ(log(), (Log{"P:capture:cancelled", "A:capture:cancelled", "A:cancelled"}));
    // An id left over from the lost touch would make the next finger count as one that joins a
    // running sequence, and no hit test would be made for it.
    EXPECT_TRUE(scene->getLiveTouchIds().empty());
    EXPECT_TRUE(targets().empty());

    scene->onEnter();  // popped back
    scene->onEnterTransitionDidFinish();
    scene->visit();
    CCTouch* u = finger(2, 10, 10);
    send(Began, {u});
    EXPECT_EQ(log(), (Log{"P:capture:began", "A:capture:began", "A:began"}));
    EXPECT_EQ(targets(), (Log{"A"}));
}

TEST_F(SceneTouchTest, TouchEnabledLayerIsHitAnywhereOnTheWindow)
{
    CCLayer* layer = CCLayer::create();
    // The position puts the layer far off the window, and the point (95, 5) is outside A and B, so
    // a hit can come just from the layer covering the whole window.
    layer->setPosition(CCPoint(500, 500));
    layer->addScriptEventListener(NODE_TOUCH_EVENT, 2);
    names[layer] = "L";
    scene->addChild(layer);
    layer->setTouchEnabled(true);
    scene->visit();
    send(Began, {finger(1, 95, 5)});
    EXPECT_EQ(log(), (Log{"L:capture:began", "L:began"}));
}

TEST(SceneTest, SortKeepsTheOrderOfEqualStampsAndPutsTheHighestFirst)
{
    CCScene* scene = CCScene::create();
    CCArray* nodes = CCArray::create();
    CCNode* n[4];
    for (CCNode*& x : n) { x = CCNode::create(); nodes->addObject(x); }
    // Stamps 2, 5, 2, 7 through visits of a tiny tree.
    CCNode::g_drawOrder = 1; n[0]->visit();
    CCNode::g_drawOrder = 4; n[1]->visit();
    CCNode::g_drawOrder = 1; n[2]->visit();
    CCNode::g_drawOrder = 6; n[3]->visit();
    // The highest stamp comes first: 7, then 5. The two nodes stamped 2 keep the order in which
    // they were added, n[0] before n[2].
    scene->sortAllTouchableNodes(nodes);
    EXPECT_EQ(nodes->objectAtIndex(0), n[3]);
    EXPECT_EQ(nodes->objectAtIndex(1), n[1]);
    EXPECT_EQ(nodes->objectAtIndex(2), n[0]);
    EXPECT_EQ(nodes->objectAtIndex(3), n[2]);
    CCPoolManager::purgePoolManager();
}

// Many touchable nodes in the order they registered, with stamps from a visit: the first sort
// turns the list over (a scan per node would move each past all before it), the next finds
// it sorted.
TEST(SceneTest, SortOfManyTouchableNodesIsHighestStampFirstThenArrival)
{
    CCScene* scene = CCScene::create();
    CCArray* nodes = CCArray::create();
    const int n = 100000;
    for (int i = 0; i < n; ++i)
    {
        CCNode* node = CCNode::create();
        nodes->addObject(node);
        // 7919 and 1000 share no factor, so a run of 1000 nodes takes the stamps 1 to 1000 once
        // each, out of order: 1, 920, 839 and so on. That leaves 100 nodes on each stamp, enough
        // to test the order among equals.
        CCNode::g_drawOrder = (i * 7919) % 1000;  // the visit stamps this plus one
        node->visit();
    }
    // Recorded before the first sort, because sorting rearranges the array itself and the order of
    // arrival would be gone.
    std::unordered_map<CCObject*, int> arrival;
    for (int i = 0; i < n; ++i)
        arrival[nodes->objectAtIndex(i)] = i;
    for (int pass = 0; pass < 2; ++pass)
    {
        scene->sortAllTouchableNodes(nodes);
        // Neighbours are compared and the loop stops at the first wrong pair, so a failure is
        // reported once per pass and not up to 100000 times.
        bool ordered = true;
        for (int i = 1; i < n && ordered; ++i)
        {
            CCNode* a = static_cast<CCNode*>(nodes->objectAtIndex(i - 1));
            CCNode* b = static_cast<CCNode*>(nodes->objectAtIndex(i));
            ordered = a->getDrawOrder() > b->getDrawOrder()
                      || (a->getDrawOrder() == b->getDrawOrder() && arrival[a] < arrival[b]);
        }
        EXPECT_TRUE(ordered) << pass;
    }
    EXPECT_EQ(static_cast<CCNode*>(nodes->objectAtIndex(0))->getDrawOrder(), 1000);
    CCPoolManager::purgePoolManager();
}

}  // namespace
