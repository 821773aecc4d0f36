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
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInB.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInL.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInR.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInT.h"
#include "layers_scenes_transitions_nodes/CCTransitionShrinkGrow.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInB.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInL.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"
#include "layers_scenes_transitions_nodes/CCTransitionSlideInT.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "tests/lantern/layers_scenes_transitions_nodes/TransitionFixture.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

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
        m_pOutScene->setPosition(CCPoint(7, 3));
        m_pInScene->setScale(2);
        m_pInScene->setRotation(30);
        m_pOutScene->getCamera()->setEyeXYZ(1, 2, 3);
        runAction(CCSequence::create(CCDelayTime::create(m_fDuration),
                                     CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), nullptr));
    }
};

const char* const kNames[] = {"enter", "exit", "enterTransitionFinish", "exitTransitionStart", "cleanup"};

class TransitionTest : public lantern::test::TransitionFixture
{
protected:
    CCScene* scene(const std::string& name)
    {
        CCScene* s = CCScene::create();
        s->addScriptEventListener(NODE_EVENT, 1);
        names[s] = name;
        return s;
    }
    void frame() { TransitionFixture::frame(0.1); }
    std::vector<std::string> log()
    {
        std::vector<std::string> out;
        for (const auto& c : engine->callsNamed("executeNodeEvent"))
            out.push_back(names[reinterpret_cast<CCNode*>(c.object)] + ":" + kNames[c.event]);
        engine->clear();
        return out;
    }
    bool touchesOn() { return director->getTouchDispatcher()->isDispatchEvents(); }

    std::map<CCNode*, std::string> names;
};

typedef std::vector<std::string> Log;

TEST_F(TransitionTest, ReplaceAndPushGiveTheEventOrderAndResetBothScenes)
{
    CCScene* a = scene("A");
    a->retain();  // checked after it has been replaced
    director->runWithScene(a);
    frame();
    EXPECT_EQ(log(), (Log{"A:enter", "A:enterTransitionFinish"}));

    struct Case { bool push; Log start; Log end; };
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
        for (CCScene* s : {in, out})
        {
            EXPECT_EQ(s->getPosition().x, 0);
            EXPECT_EQ(s->getPosition().y, 0);
            EXPECT_EQ(s->getScale(), 1);
            EXPECT_EQ(s->getRotation(), 0);
            EXPECT_FALSE(s->getCamera()->isDirty());
            EXPECT_TRUE(s->isVisible());
        }
        out = in;
    }
    director->popScene();
    frame();
    EXPECT_EQ(names[director->getRunningScene()], "B");
    EXPECT_EQ(log(), (Log{"C:exitTransitionStart", "C:exit", "C:cleanup", "B:enter", "B:enterTransitionFinish"}));
    a->release();
}

TEST_F(TransitionTest, FirstSceneCanBeATransition)
{
    CCScene* in = scene("A");
    WaitTransition* t = WaitTransition::create(0.1f, in);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->getOutScene(), nullptr);
    EXPECT_EQ(t->getOutScene()->getContentSize().width, 64);
    director->runWithScene(t);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(director->getRunningScene(), in);
    EXPECT_EQ(log(), (Log{"A:enter", "A:enterTransitionFinish"}));
}

TEST_F(TransitionTest, NullOrRunningIncomingSceneGivesNull)
{
    engine->acceptAsserts = true;
    CCScene* a = CCScene::create();
    director->runWithScene(a);
    frame();
    const unsigned before = a->retainCount();
    EXPECT_EQ(WaitTransition::create(1, nullptr), nullptr);
    EXPECT_EQ(WaitTransition::create(1, a), nullptr);
    EXPECT_EQ(CCTransitionSceneOriented::create(1, a, kCCTransitionOrientationUpOver), nullptr);
    EXPECT_EQ(a->retainCount(), before);
    EXPECT_EQ(engine->asserts, (std::vector<std::string>{"Argument scene must be non-nil",
                                                        "Incoming scene must be different from the outgoing scene",
                                                        "Incoming scene must be different from the outgoing scene"}));
    CCTransitionSceneOriented* o = CCTransitionSceneOriented::create(1, CCScene::create(), kCCTransitionOrientationDownOver);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getOrientation(), 1);
}

struct MoveCase
{
    const char* name;
    std::function<CCTransitionScene*(CCScene*)> create;
    CCPoint inStart, outMid;  // outMid: where the outgoing scene is at 0.4 of the time (window 64 x 64)
    bool inOnTop;
};

TEST_F(TransitionTest, MovingTransitionsPlaceAnimateAndLandTheScenes)
{
    const float e = 64 - 0.5f;
    const float f = std::sqrt(0.4f);  // ease-out of rate 2 at 0.4 of the time (the first step is at 0)
    const MoveCase cases[] = {
        {"MoveInL", [](CCScene* s) { return CCTransitionMoveInL::create(1, s); }, {-64, 0}, {0, 0}, true},
        {"MoveInR", [](CCScene* s) { return CCTransitionMoveInR::create(1, s); }, {64, 0}, {0, 0}, true},
        {"MoveInT", [](CCScene* s) { return CCTransitionMoveInT::create(1, s); }, {0, 64}, {0, 0}, true},
        {"MoveInB", [](CCScene* s) { return CCTransitionMoveInB::create(1, s); }, {0, -64}, {0, 0}, true},
        {"SlideInL", [](CCScene* s) { return CCTransitionSlideInL::create(1, s); }, {-e, 0}, {e * f, 0}, false},
        {"SlideInR", [](CCScene* s) { return CCTransitionSlideInR::create(1, s); }, {e, 0}, {-e * f, 0}, true},
        {"SlideInT", [](CCScene* s) { return CCTransitionSlideInT::create(1, s); }, {0, e}, {0, -e * f}, false},
        {"SlideInB", [](CCScene* s) { return CCTransitionSlideInB::create(1, s); }, {0, -e}, {0, e * f}, true},
        {"ShrinkGrow", [](CCScene* s) { return CCTransitionShrinkGrow::create(1, s); }, {0, 0}, {0, 0}, true},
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
        director->pushScene(t);
        frame();
        EXPECT_NEAR(in->getPosition().x, k.inStart.x, 1e-3);
        EXPECT_NEAR(in->getPosition().y, k.inStart.y, 1e-3);
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_NEAR(out->getPosition().x, k.outMid.x, 1e-2);
        EXPECT_NEAR(out->getPosition().y, k.outMid.y, 1e-2);
        if (std::string(k.name) == "ShrinkGrow") EXPECT_NEAR(out->getScale(), 1 - 0.99f * f, 1e-3);
        for (int i = 0; i < 8; ++i) frame();
        EXPECT_EQ(director->getRunningScene(), in);
        EXPECT_EQ(out->getPosition().x, 0);
        EXPECT_EQ(in->getScale(), 1);
        EXPECT_TRUE(out->isVisible());
        director->popScene();
        frame();
        EXPECT_EQ(director->getRunningScene(), out);
    }
}

}  // namespace
