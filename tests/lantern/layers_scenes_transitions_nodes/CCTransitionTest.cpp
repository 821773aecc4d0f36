/*
 * Runs scene transitions through the director and checks what scripts, touches and the screen see
 * of them. Each frame() advances the director one step: the first lets the transition enter, later
 * ones move its actions, and after finish the hand-over makes the incoming scene the running one.
 * Node events and touches are read back from the recording script engine, positions and scales
 * from the scenes, and colours from the headless framebuffer. The tests share the director and the
 * 64 x 64 window, so a test that changes the window size must put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CCCamera.h"
#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "cocoa/CCAutoreleasePool.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "layers_scenes_transitions_nodes/CCTransitionCrossFade.h"
#include "layers_scenes_transitions_nodes/CCTransitionFade.h"
#include "layers_scenes_transitions_nodes/CCTransitionJumpZoom.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInB.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInL.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInR.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInT.h"
#include "layers_scenes_transitions_nodes/CCTransitionProgressHorizontal.h"
#include "layers_scenes_transitions_nodes/CCTransitionProgressInOut.h"
#include "layers_scenes_transitions_nodes/CCTransitionProgressOutIn.h"
#include "layers_scenes_transitions_nodes/CCTransitionProgressRadialCCW.h"
#include "layers_scenes_transitions_nodes/CCTransitionProgressRadialCW.h"
#include "layers_scenes_transitions_nodes/CCTransitionProgressVertical.h"
#include "layers_scenes_transitions_nodes/CCTransitionRotoZoom.h"
#include "layers_scenes_transitions_nodes/CCTransitionShrinkGrow.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInB.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInL.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInT.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TouchInjection.h"
#include "tests/lantern/layers_scenes_transitions_nodes/TransitionFixture.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "WindowSize.h"
#include "cocoa/CCWeakRef.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

/** Waits its duration, then finishes; records whether touches were on at each frame it ran. */
class WaitTransition : public CCTransitionScene
{
public:
    static WaitTransition* create(float t, CCScene* scene) { return createTransition<WaitTransition>(t, scene); }
    void onEnter() override
    {
        CCTransitionScene::onEnter();
        // Position, scale, rotation and camera are all moved off their defaults here, on one scene
        // or the other, so that the reset made on finishing has something to undo.
        m_pOutScene->setPosition(CCPoint(7, 3));
        m_pInScene->setScale(2);
        m_pInScene->setRotation(30);
        m_pOutScene->getCamera()->setEyeXYZ(1, 2, 3);
        // The sequence runs on the transition itself, so finish is called from an action once the
        // delay is over.
        runAction(CCSequence::create(CCDelayTime::create(m_fDuration),
                                     CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), nullptr));
    }
};

// Indexed by the event code the script engine recorded, so the order has to match codes 0 to 4.
const char* const kNames[] = {"enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"};

// Adds named scenes and readable event logs to the fixture. A scene is known by its address in
// names, and log() turns each recorded event into text such as "A:enter".
class TransitionTest : public lantern::test::TransitionFixture
{
protected:
    CCScene* scene(const std::string& name)
    {
        CCScene* s = CCScene::create();
        // Without a listener the scene's node events would not reach the script engine, and the
        // log would stay empty.
        s->addScriptEventListener(NODE_EVENT, 1);
        names[s] = name;
        return s;
    }
    std::vector<std::string> log()
    {
        // Events of nodes not made by scene(), such as the transition itself, are left out.
        // Reading also empties the recorder, so each call returns just what happened since the
        // last one, and touches recorded before it are gone too.
        std::vector<std::string> out;
        for (const auto& c : engine->callsNamed("executeNodeEvent"))
            if (names.count(reinterpret_cast<CCNode*>(c.object)))
                out.push_back(names[reinterpret_cast<CCNode*>(c.object)] + ":" + kNames[c.event]);
        engine->clear();
        return out;
    }
    /** The touch phases the nodes received in their target phase. */
    std::vector<int> touchPhases()
    {
        // Unlike log(), this leaves the recorder as it is, so phases pile up over several calls
        // until log() or engine->clear() is called.
        std::vector<int> out;
        for (const auto& c : engine->callsNamed("executeNodeTouchEvent"))
            if (c.phase != 0) out.push_back(c.event);
        return out;
    }
    bool touchesOn() { return director->getTouchDispatcher()->isDispatchEvents(); }

    std::map<CCNode*, std::string> names;
};

typedef std::vector<std::string> Log;

TEST_F(TransitionTest, ReplaceAndPushGiveTheEventOrderAndResetBothScenes)
{
    CCScene* a = scene("A");
    // Replacing a scene makes the director let go of it, so the test needs its own reference to
    // read the scene's position and scale afterwards.
    a->retain();  // checked after it has been replaced
    director->runWithScene(a);
    frame();
    EXPECT_EQ(log(), (Log{"A:enter", "A:enterTransitionFinish"}));

    struct Case { bool push; Log start; Log end; };
    // Only the replaced scene gets a cleanup; a pushed-over scene stays on the stack and merely
    // exits. In both cases the outgoing scene's exit waits for the hand-over, while its
    // exitTransitionStart comes before the incoming scene enters.
    const Case cases[] = {
        {false, {"A:exitTransitionStart", "B:enter"}, {"A:exit", "B:enterTransitionFinish", "A:cleanup"}},
        {true, {"B:exitTransitionStart", "C:enter"}, {"B:exit", "C:enterTransitionFinish"}},
    };
    CCScene* out = a;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.push ? "push" : "replace");
        CCScene* in = scene(k.push ? "C" : "B");
        WaitTransition* t = WaitTransition::create(0.25f, in);
        ASSERT_NE(t, nullptr);
        // The outgoing scene is taken from the director when the transition is created, not when
        // it is run.
        EXPECT_EQ(t->getOutScene(), out);
        if (k.push) director->pushScene(t); else director->replaceScene(t);
        frame();
        EXPECT_EQ(director->getRunningScene(), t);
        EXPECT_EQ(log(), k.start);
        EXPECT_FALSE(touchesOn());
        for (int i = 0; i < 3; ++i) frame();  // the delay runs out and finish schedules the hand-over
        EXPECT_EQ(log(), Log{});
        EXPECT_FALSE(touchesOn());
        frame();  // hand-over
        frame();  // the incoming scene runs
        EXPECT_EQ(director->getRunningScene(), in);
        EXPECT_EQ(log(), k.end);
        EXPECT_TRUE(touchesOn());
        // Both scenes are checked because WaitTransition disturbs both: the outgoing one was moved
        // to (7, 3) with its camera shifted, the incoming one scaled by 2 and turned by 30.
        for (CCScene* s : {in, out})
        {
            EXPECT_EQ(s->getPosition().x, 0);
            EXPECT_EQ(s->getPosition().y, 0);
            EXPECT_EQ(s->getScale(), 1);
            EXPECT_EQ(s->getRotation(), 0);
            EXPECT_FALSE(s->getCamera()->isDirty());
            EXPECT_TRUE(s->isVisible());
        }
        // The scene just entered is the one the next round leaves, so B, put in place by the
        // replace, is then covered by the push of C.
        out = in;
    }
    // A plain pop has no transition, so C goes through exitTransitionStart, exit and cleanup in
    // one frame before B enters again.
    director->popScene();
    frame();
    EXPECT_EQ(names[director->getRunningScene()], "B");
    EXPECT_EQ(log(), (Log{"C:exitTransitionStart", "C:exit", "C:cleanup", "B:enter", "B:enterTransitionFinish"}));
    a->release();
}

TEST_F(TransitionTest, FirstSceneCanBeATransition)
{
    CCScene* in = scene("A");
    CCTransitionFade* t = CCTransitionFade::create(0.1f, in);
    ASSERT_NE(t, nullptr);
    // With no scene running there is nothing to leave, so the transition supplies an outgoing
    // scene of its own, as wide as the window. It has no name here, and the log therefore shows
    // just A's events.
    ASSERT_NE(t->getOutScene(), nullptr);
    EXPECT_EQ(t->getOutScene()->getContentSize().width, 64);
    director->runWithScene(t);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(director->getRunningScene(), in);
    EXPECT_EQ(log(), (Log{"A:enter", "A:enterTransitionFinish"}));
}

TEST_F(TransitionTest, NullOrRunningIncomingSceneGivesNull)
{
    // The failed creates report an assert to the script engine; accepting them lets the calls
    // return null instead of ending the test.
    engine->acceptAsserts = true;
    CCScene* a = CCScene::create();
    director->runWithScene(a);
    frame();
    const unsigned before = a->retainCount();
    EXPECT_EQ(WaitTransition::create(1, nullptr), nullptr);
    EXPECT_EQ(WaitTransition::create(1, a), nullptr);
    EXPECT_EQ(CCTransitionSceneOriented::create(1, a, kCCTransitionOrientationUpOver), nullptr);
    // A refused create must not leave a reference behind on the running scene.
    EXPECT_EQ(a->retainCount(), before);
    EXPECT_EQ(engine->asserts, (std::vector<std::string>{"Argument scene must be non-nil",
                                                        "Incoming scene must be different from the outgoing scene",
                                                        "Incoming scene must be different from the outgoing scene"}));
    CCTransitionSceneOriented* o = CCTransitionSceneOriented::create(1, CCScene::create(), kCCTransitionOrientationDownOver);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getOrientation(), 1);
}

// A transition made while another runs goes from that one's incoming scene, so a run of scene
// changes through transitions, each dropping the one before, keeps none of the dropped ones.
TEST_F(TransitionTest, ATransitionMadeWhileAnotherRunsKeepsNoneOfTheDroppedOnes)
{
    director->runWithScene(CCScene::create());
    frame();
    CCScene* last = nullptr;
    // A weak reference does not keep its target alive, so it turns false once the last owner
    // releases the transition.
    CCWeakRef<CCScene> dropped;
    for (int i = 0; i < 6; ++i)
    {
        CCScene* in = CCScene::create();
        CCTransitionFade* t = CCTransitionFade::create(1, in);
        ASSERT_NE(t, nullptr);
        // Taking the running transition itself as outgoing scene would chain each new transition
        // to the one before, and the whole run would stay in memory.
        EXPECT_EQ(dynamic_cast<CCTransitionScene*>(t->getOutScene()), nullptr);
        if (last)
        {
            EXPECT_EQ(t->getOutScene(), last);  // the running transition's incoming scene
        }
        if (i == 2)
        {
            // The third of six is watched because two transitions come before it and three replace
            // it, so it is neither the first nor the one still running at the end.
            dropped = t;
        }
        director->replaceScene(t);
        frame();
        frame();
        last = in;
    }
    EXPECT_FALSE(dropped);  // not entered, so nothing but the director held it
    // Again to the scene the running transition goes to: from that one's outgoing scene.
    CCTransitionScene* running = static_cast<CCTransitionScene*>(director->getRunningScene());
    // Here the usual choice, the running transition's incoming scene, would be the target itself,
    // and a transition cannot lead from a scene to that same scene.
    CCTransitionFade* again = CCTransitionFade::create(1, running->getInScene());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getOutScene(), running->getOutScene());
}

// One row of the table below. The scales default to 1, so rows for transitions that only move the
// scenes can leave them out.
struct MoveCase
{
    const char* name;
    std::function<CCTransitionScene*(CCScene*)> create;
    CCPoint inStart, outMid;  // outMid: where the outgoing scene is at 0.4 of the time (window 64 x 64)
    bool inOnTop;
    float outScale = 1;  // the outgoing scene's scale at 0.4 of the time
    float inScale = 1;   // the incoming scene's scale at the start
};

TEST_F(TransitionTest, MovingTransitionsPlaceAnimateAndLandTheScenes)
{
    // Slides cover half a unit less than the window, 63.5 instead of 64, so the two scenes overlap
    // slightly while they move together.
    const float e = 64 - 0.5f;
    const float f = std::sqrt(0.4f);  // ease-out of rate 2 at 0.4 of the time (the first step is at 0)
    // The square root of 0.4 is about 0.632, so a slide has then moved the outgoing scene by 63.5
    // * 0.632, about 40.2, and ShrinkGrow has shrunk it to 1 - 0.99 * 0.632, about 0.374. For
    // RotoZoom, 0.4 of the whole is 0.8 of its first half, which gives about 0.201. JumpZoom's
    // jump starts at 0.25 s, so 0.15 s of its 0.25 s have run: 0.6 of the way, or 0.2 into the
    // second of the two jumps.
    const MoveCase cases[] = {
        {"MoveInL", [](CCScene* s) { return CCTransitionMoveInL::create(1, s); }, {-64, 0}, {0, 0}, true},
        {"MoveInR", [](CCScene* s) { return CCTransitionMoveInR::create(1, s); }, {64, 0}, {0, 0}, true},
        {"MoveInT", [](CCScene* s) { return CCTransitionMoveInT::create(1, s); }, {0, 64}, {0, 0}, true},
        {"MoveInB", [](CCScene* s) { return CCTransitionMoveInB::create(1, s); }, {0, -64}, {0, 0}, true},
        {"SlideInL", [](CCScene* s) { return CCTransitionSlideInL::create(1, s); }, {-e, 0}, {e * f, 0}, false},
        {"SlideInR", [](CCScene* s) { return CCTransitionSlideInR::create(1, s); }, {e, 0}, {-e * f, 0}, true},
        {"SlideInT", [](CCScene* s) { return CCTransitionSlideInT::create(1, s); }, {0, e}, {0, -e * f}, false},
        {"SlideInB", [](CCScene* s) { return CCTransitionSlideInB::create(1, s); }, {0, -e}, {0, e * f}, true},
        {"ShrinkGrow", [](CCScene* s) { return CCTransitionShrinkGrow::create(1, s); }, {0, 0}, {0, 0}, true,
         1 - 0.99f * f, 0.001f},
        // scale by 0.001 over the first half: 1 - 0.999 * 0.8
        {"RotoZoom", [](CCScene* s) { return CCTransitionRotoZoom::create(1, s); }, {0, 0}, {0, 0}, true,
         1 - 0.999f * 0.8f, 0.001f},
        // half-way through the jump out (0.25 s, height 16, two jumps): x -64 * 0.6, y 16 * 4 * 0.2 * 0.8
        {"JumpZoom", [](CCScene* s) { return CCTransitionJumpZoom::create(1, s); }, {64, 0}, {-38.4f, 10.24f}, true,
         0.5f, 0.5f},
    };
    director->runWithScene(CCScene::create());
    frame();
    for (const MoveCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        CCScene* in = CCScene::create();
        CCTransitionScene* t = k.create(in);
        ASSERT_NE(t, nullptr);
        CCScene* out = t->getOutScene();
        EXPECT_EQ(t->isInSceneOnTop(), k.inOnTop);
        // Pushing instead of replacing keeps the outgoing scene on the stack, so it can be read
        // after the hand-over and the pop at the end returns to it for the next case.
        director->pushScene(t);
        frame();
        // Entering alone already places the incoming scene; no action has stepped yet, so these
        // are the exact starting values.
        EXPECT_NEAR(in->getPosition().x, k.inStart.x, 1e-3);
        EXPECT_NEAR(in->getPosition().y, k.inStart.y, 1e-3);
        EXPECT_NEAR(in->getScale(), k.inScale, 1e-6);
        // The first of these five frames steps the actions at time 0 and the other four add 0.1 s
        // each, which makes 0.4 of the 1 s duration.
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_NEAR(out->getPosition().x, k.outMid.x, 1e-2);
        EXPECT_NEAR(out->getPosition().y, k.outMid.y, 1e-2);
        EXPECT_NEAR(out->getScale(), k.outScale, 1e-3);
        // Six frames cover the remaining 0.6 s, and two more leave room for finishing and for the
        // hand-over.
        for (int i = 0; i < 8; ++i) frame();
        EXPECT_EQ(director->getRunningScene(), in);
        EXPECT_EQ(out->getPosition().x, 0);
        EXPECT_EQ(in->getPosition().x, 0);
        EXPECT_EQ(in->getScale(), 1);
        EXPECT_EQ(in->getRotation(), 0);
        EXPECT_TRUE(out->isVisible());
        director->popScene();
        frame();
        EXPECT_EQ(director->getRunningScene(), out);
    }
}

}  // namespace

namespace {

/** A touch-enabled node over the whole 64 x 64 window. */
CCNode* touchable(CCScene* scene)
{
    CCNode* n = CCNode::create();
    n->setContentSize(CCSize(64, 64));
    // The listener is only registered here. Callers switch touches on themselves with
    // setTouchEnabled after the scene has entered.
    n->addScriptEventListener(NODE_TOUCH_EVENT, 2);
    scene->addChild(n);
    return n;
}

/** One touch at the window centre in that phase (the codes touchPhases() gives). */
void touch(int phase, int id)
{
    // The new touch starts with one reference owned by this function, which is given up after
    // sending.
    CCTouch* t = new CCTouch();
    t->setTouchInfo(id, 32, 32);
    lantern::test::sendTouches(static_cast<lantern::test::TouchPhase>(phase), {t});
    t->release();
}

TEST_F(TransitionTest, FadeAndMoveInSendTheEventsInOrderAndDropTouchesWhileRunning)
{
    CCScene* a = scene("A");
    director->runWithScene(a);
    frame();
    // Throws away A's own enter events so that the first case starts from an empty log.
    log();

    struct Case { bool push; std::function<CCTransitionScene*(CCScene*)> create; Log start; Log end; };
    const Case cases[] = {
        {false, [](CCScene* s) { return CCTransitionFade::create(0.25f, s); },
         {"A:exitTransitionStart", "B:enter"}, {"A:exit", "B:enterTransitionFinish", "A:cleanup"}},
        {true, [](CCScene* s) { return CCTransitionMoveInL::create(0.25f, s); },
         {"B:exitTransitionStart", "C:enter"}, {"B:exit", "C:enterTransitionFinish"}},
    };
    // Each began and ended pair shares one id and the next pair gets a new one, so no touch can be
    // taken for the continuation of a dropped one.
    int id = 1;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.push ? "push with a move-in" : "replace with a fade");
        CCScene* in = scene(k.push ? "C" : "B");
        CCNode* target = touchable(in);
        CCTransitionScene* t = k.create(in);
        ASSERT_NE(t, nullptr);
        if (k.push) director->pushScene(t); else director->replaceScene(t);
        frame();
        target->setTouchEnabled(true);
        EXPECT_EQ(log(), k.start);
        for (int i = 0; i < 5; ++i)
        {
            touch(0, id);  // on a node of the incoming scene: dropped
            touch(2, id++);
            EXPECT_EQ(touchPhases(), std::vector<int>{});
            EXPECT_EQ(director->getRunningScene(), t);
            // The last round leaves the log unread: reading would empty it, and whatever has been
            // recorded by then belongs to the comparison with k.end after the loop.
            if (i < 4)
            {
                EXPECT_EQ(log(), Log{});
            }
            frame();
        }
        EXPECT_EQ(director->getRunningScene(), in);
        EXPECT_EQ(log(), k.end);
        // The same node that got nothing during the transition now receives both phases, which
        // shows that the drops came from the transition and not from the node's setup.
        touch(0, id);
        touch(2, id++);
        EXPECT_EQ(touchPhases(), (std::vector<int>{0, 2}));
        engine->clear();
    }
}

TEST_F(TransitionTest, SceneTouchedWhenPushedTakesTouchesAgainAfterThePop)
{
    CCScene* a = scene("A");
    CCNode* n = touchable(a);
    director->runWithScene(a);
    frame();
    n->setTouchEnabled(true);
    frame();
    touch(0, 1);  // held down across the push
    director->pushScene(CCTransitionMoveInR::create(0.2f, scene("B")));
    // The transition takes 0.2 s and six frames run in all, with the finger lifted half-way, while
    // the dispatcher is still off.
    for (int i = 0; i < 3; ++i) frame();
    touch(2, 1);  // lifted during the transition: dropped
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(names[director->getRunningScene()], "B");
    director->popScene();
    frame();
    ASSERT_EQ(director->getRunningScene(), a);
    // A new id is used, since touch 1 was cancelled when A left. If the node still believed it was
    // being touched, this second began would not arrive.
    touch(0, 2);
    touch(2, 2);
    // began; cancelled when A left at the end of the transition; then a fresh began and ended
    EXPECT_EQ(touchPhases(), (std::vector<int>{0, 3, 0, 2}));
}

TEST_F(TransitionTest, SnapshotTransitionsWithoutARenderTextureFinishAtOnce)
{
    // The duration of 5 s is far longer than the three frames each case runs, so reaching the
    // incoming scene proves that the animation was skipped.
    const std::pair<const char*, std::function<CCTransitionScene*(CCScene*)>> cases[] = {
        {"CrossFade", [](CCScene* s) { return CCTransitionCrossFade::create(5, s); }},
        {"RadialCCW", [](CCScene* s) { return CCTransitionProgressRadialCCW::create(5, s); }},
        {"RadialCW", [](CCScene* s) { return CCTransitionProgressRadialCW::create(5, s); }},
        {"Horizontal", [](CCScene* s) { return CCTransitionProgressHorizontal::create(5, s); }},
        {"Vertical", [](CCScene* s) { return CCTransitionProgressVertical::create(5, s); }},
        {"InOut", [](CCScene* s) { return CCTransitionProgressInOut::create(5, s); }},
        {"OutIn", [](CCScene* s) { return CCTransitionProgressOutIn::create(5, s); }},
    };
    director->runWithScene(CCScene::create());
    frame();
    lantern::test::useWindow(100000, 64);  // wider than any texture
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.first);
        CCScene* in = CCScene::create();
        director->replaceScene(k.second(in));
        frame();  // enters: no picture, so it finishes and hands over at the next update
        // Even a transition that gives up at once keeps touches off until the hand-over has
        // happened.
        EXPECT_FALSE(touchesOn());
        frame();
        frame();
        EXPECT_EQ(director->getRunningScene(), in);
        EXPECT_TRUE(touchesOn());
        // The incoming scene must end up visible and without children, so nothing used for the
        // effect may be left hidden or attached.
        EXPECT_TRUE(in->isVisible());
        EXPECT_EQ(in->getChildrenCount(), 0u);
    }
    // The size is put back because the other tests here count on 64 x 64.
    lantern::test::useWindow(64, 64);
}

TEST_F(TransitionTest, EveryCreateGivesNullForANullOrRunningScene)
{
    typedef std::function<CCTransitionScene*(CCScene*)> Create;
    const std::pair<const char*, Create> cases[] = {
        {"RotoZoom", [](CCScene* s) { return CCTransitionRotoZoom::create(1, s); }},
        {"JumpZoom", [](CCScene* s) { return CCTransitionJumpZoom::create(1, s); }},
        {"MoveInL", [](CCScene* s) { return CCTransitionMoveInL::create(1, s); }},
        {"MoveInB", [](CCScene* s) { return CCTransitionMoveInB::create(1, s); }},
        {"SlideInT", [](CCScene* s) { return CCTransitionSlideInT::create(1, s); }},
        {"ShrinkGrow", [](CCScene* s) { return CCTransitionShrinkGrow::create(1, s); }},
        {"Fade", [](CCScene* s) { return CCTransitionFade::create(1, s); }},
        {"FadeColour", [](CCScene* s) { return CCTransitionFade::create(1, s, ccc3(1, 2, 3)); }},
        {"CrossFade", [](CCScene* s) { return CCTransitionCrossFade::create(1, s); }},
        {"RadialCCW", [](CCScene* s) { return CCTransitionProgressRadialCCW::create(1, s); }},
        {"RadialCW", [](CCScene* s) { return CCTransitionProgressRadialCW::create(1, s); }},
        {"Horizontal", [](CCScene* s) { return CCTransitionProgressHorizontal::create(1, s); }},
        {"Vertical", [](CCScene* s) { return CCTransitionProgressVertical::create(1, s); }},
        {"InOut", [](CCScene* s) { return CCTransitionProgressInOut::create(1, s); }},
        {"OutIn", [](CCScene* s) { return CCTransitionProgressOutIn::create(1, s); }},
    };
    engine->acceptAsserts = true;
    CCScene* a = CCScene::create();
    director->runWithScene(a);
    frame();
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.first);
        // Read again for each case, because the valid transition made at the end of the previous
        // round may still hold the running scene.
        const unsigned before = a->retainCount();
        EXPECT_EQ(k.second(nullptr), nullptr);
        EXPECT_EQ(k.second(a), nullptr);
        EXPECT_EQ(a->retainCount(), before);
        // After the two refusals a fresh scene must still work, so the refusals left nothing
        // behind that blocks a later create.
        CCTransitionScene* ok = k.second(CCScene::create());
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->getOutScene(), a);
    }
    // Two refusals for each of the 15 cases make 30 asserts.
    EXPECT_EQ(engine->asserts.size(), 2 * (sizeof cases / sizeof cases[0]));
    // The given colour is kept, but its alpha starts at 0, so the fade begins fully transparent.
    // Without a colour it is black, which the sum of three unsigned channels shows when it is 0.
    CCTransitionFade* fade = CCTransitionFade::create(1, CCScene::create(), ccc3(1, 2, 3));
    EXPECT_EQ((std::vector<int>{fade->getColor().r, fade->getColor().g, fade->getColor().b, fade->getColor().a}),
              (std::vector<int>{1, 2, 3, 0}));
    fade = CCTransitionFade::create(1, CCScene::create());
    EXPECT_EQ(fade->getColor().r + fade->getColor().g + fade->getColor().b, 0);
}

// Pictures: the outgoing scene is green over its top half (black below), the incoming scene
// blue; steps of 1/8 s, so an action reaches its fractions exactly.
class TransitionPictureTest : public TransitionTest
{
protected:
    CCScene* coloured(const ccColor4B& colour, float height)
    {
        CCScene* s = CCScene::create();
        CCLayerColor* layer = CCLayerColor::create(colour, 64, height);
        // The origin is at the bottom left, so a layer 32 high is placed at y = 32 and fills the
        // top half, while one 64 high starts at 0.
        layer->setPosition(CCPoint(0, 64 - height));
        s->addChild(layer);
        return s;
    }
    /** Runs the transition (duration 1) from the green scene to the blue one up to the time. */
    void runUntil(const std::function<CCTransitionScene*(CCScene*)>& create, double time)
    {
        CCScene* out = coloured(ccc4(0, 255, 0, 255), 32);
        // A test may call runUntil more than once; only the first call finds no running scene, and
        // later ones replace whatever the last left.
        if (director->getRunningScene()) director->replaceScene(out); else director->runWithScene(out);
        frame();
        director->replaceScene(create(coloured(ccc4(0, 0, 255, 255), 64)));
        frame(0.125);  // enters
        frame(0.125);  // the actions take their first step, at 0
        // An eighth has an exact binary form, so the sum hits the limit without rounding: a time
        // of 0.5 gives exactly four more frames.
        for (double t = 0; t < time; t += 0.125) frame(0.125);
    }
    static lantern::test::Rgba at(int x, int y) { return lantern::test::HeadlessGL::pixel(x, y); }
    /** The colour at (x, y), whatever alpha the blending left in the framebuffer. */
    static bool rgbAt(int x, int y, lantern::test::Rgba c)
    {
        // The expected alpha is overwritten with the one read, so only red, green and blue can
        // differ, each by the small tolerance of 3.
        const lantern::test::Rgba p = at(x, y);
        c.a = p.a;
        return p.near(c, 3);
    }
    const lantern::test::Rgba green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
};

TEST_F(TransitionPictureTest, FadeIsTheColourAtHalfTime)
{
    // At 0.5 the colour covers everything, so a point over the green half and one over the black
    // half must both be red.
    runUntil([](CCScene* s) { return CCTransitionFade::create(1, s, ccc3(255, 0, 0)); }, 0.5);
    EXPECT_TRUE(at(10, 10).near({255, 0, 0, 255})) << at(10, 10);
    EXPECT_TRUE(at(50, 50).near({255, 0, 0, 255})) << at(50, 50);
    frame(0.125);  // a quarter of the way out of the colour, over the incoming scene
    // At 0.625 a quarter of the second half has passed: red is down to 255 * 0.75, about 191, and
    // the blue scene shows through with 255 * 0.25, about 64.
    EXPECT_TRUE(rgbAt(10, 10, {191, 0, 64, 0})) << at(10, 10);
}

TEST_F(TransitionPictureTest, CrossFadeBlendsTheImagesHalfWay)
{
    runUntil([](CCScene* s) { return CCTransitionCrossFade::create(1, s); }, 0.5);
    // the outgoing image at opacity 127 over the incoming one; its lower half is clear
    EXPECT_TRUE(rgbAt(10, 50, {0, 127, 128, 0})) << at(10, 50);
    // Nothing of the outgoing image covers this point, so the incoming blue shows at full
    // strength.
    EXPECT_TRUE(rgbAt(10, 10, {0, 0, 255, 0})) << at(10, 10);
    frame(0.125);
    // The opacity falls in a straight line, so at 0.625 it is 255 * 0.375, about 95, which leaves
    // 160 for the blue.
    EXPECT_TRUE(rgbAt(10, 50, {0, 95, 160, 0})) << at(10, 50);
}

TEST_F(TransitionPictureTest, RadialWipeShowsHalfOfTheOutgoingImage)
{
    struct Case { const char* name; std::function<CCTransitionScene*(CCScene*)> create; bool outOnRight; };
    const Case cases[] = {
        {"CCW", [](CCScene* s) { return CCTransitionProgressRadialCCW::create(1, s); }, true},
        {"CW", [](CCScene* s) { return CCTransitionProgressRadialCW::create(1, s); }, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        runUntil(k.create, 0.5);
        // The two sample columns mirror each other about the middle, x = 32: 48 and 16 for CCW,
        // swapped for CW. Half-way round, the wipe has cleared one side completely.
        const int outX = k.outOnRight ? 48 : 16, inX = 64 - outX;
        EXPECT_TRUE(at(outX, 50).near(green)) << at(outX, 50);  // the image stays upright
        EXPECT_TRUE(at(outX, 10).near(black)) << at(outX, 10);
        EXPECT_TRUE(at(inX, 50).near(blue)) << at(inX, 50);
        EXPECT_TRUE(at(inX, 10).near(blue)) << at(inX, 10);
        // Four frames finish the remaining half second and two more allow for the hand-over, after
        // which the side that still showed the old image is blue as well.
        for (int i = 0; i < 6; ++i) frame(0.125);
        EXPECT_TRUE(at(outX, 50).near(blue)) << at(outX, 50);
    }
}

}  // namespace
