#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCMoveBy.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCWeakRef.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "platform/linux/ManualFrameClock.h"
#include "script_support/CCScriptEventDispatcher.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;

namespace {

class DeltaRecorder : public CCObject
{
public:
    void update(float dt) override { deltas.push_back(dt); }
    std::vector<float> deltas;
};

/** Director frames on a hand-moved clock, with scene events recorded through the script engine. */
class FrameLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = RecordingScriptEngine::install();
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
    }

    void TearDown() override
    {
        if (!purged)
        {
            director->end();
            director->mainLoop();
        }
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }

    CCScene* scene(const std::string& name)
    {
        CCScene* s = CCScene::create();
        s->addScriptEventListener(NODE_EVENT, 1);
        names[s] = name;
        return s;
    }

    /** The node events recorded since the last call, as "name:event". */
    std::vector<std::string> events()
    {
        static const char* kinds[] = {"enter", "exit", "enterDone", "exitStart", "cleanup"};
        std::vector<std::string> out;
        for (const auto& call : engine->callsNamed("executeNodeEvent"))
        {
            out.push_back(names[call.object] + ":" + kinds[call.event]);
        }
        engine->clear();
        return out;
    }

    void frame(double dt)
    {
        clock.advance(dt);
        director->mainLoop();
    }

    RecordingScriptEngine* engine = nullptr;
    CCDirector* director = nullptr;
    ManualFrameClock clock{100.0};
    std::map<CCObject*, std::string> names;
    bool purged = false;
};

TEST_F(FrameLoopTest, DeltaTimeFromTheStartOfAnimationWithStallsAndBackwardSteps)
{
    DeltaRecorder recorder;
    director->getScheduler()->scheduleUpdateForTarget(&recorder, 0, false);
    director->runWithScene(scene("A"));

    frame(0.05);  // first frame: time since startAnimation
    frame(0.5);   // stall
    frame(-1.0);  // clock going back
    director->setNextDeltaTimeZero(true);
    frame(0.1);
    frame(0.1);
    frame(0.2);  // exactly 0.2 is kept

    const std::vector<float> expected = {0.05f, 0.016666668f, 0.0f, 0.0f, 0.1f, 0.2f};
    ASSERT_EQ(recorder.deltas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(recorder.deltas[i], expected[i], 1e-6) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(recorder.deltas[1], 1 / 60.0f);
    EXPECT_EQ(director->getTotalFrames(), 6u);
    director->getScheduler()->unscheduleUpdateForTarget(&recorder);
}

TEST_F(FrameLoopTest, PauseDrawsWithoutUpdatesAndResumeRestoresTheFirstInterval)
{
    DeltaRecorder recorder;
    director->getScheduler()->scheduleUpdateForTarget(&recorder, 0, false);
    director->runWithScene(scene("A"));
    director->setAnimationInterval(1 / 30.0);
    frame(0.03);

    director->pause();
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    frame(0.25);
    frame(0.25);
    EXPECT_EQ(director->getTotalFrames(), 3u);
    EXPECT_EQ(recorder.deltas.size(), 1u);

    clock.advance(5.0);
    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1 / 30.0);
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    frame(0.04);  // measured from resume, not from the last paused frame
    ASSERT_EQ(recorder.deltas.size(), 2u);
    EXPECT_NEAR(recorder.deltas[1], 0.04f, 1e-6);

    director->stopAnimation();
    frame(0.1);
    EXPECT_EQ(director->getTotalFrames(), 4u);  // stopped: nothing drawn
    director->startAnimation();
    frame(0.02);
    EXPECT_EQ(director->getTotalFrames(), 5u);
    EXPECT_NEAR(recorder.deltas.back(), 0.02f, 1e-6);
    director->getScheduler()->unscheduleUpdateForTarget(&recorder);
}

TEST_F(FrameLoopTest, SceneChangesTakeEffectAtTheNextFrameWithEventsInOrder)
{
    lantern::test::ScopedLogLevel debugLog;
    CCScene* a = scene("A");
    director->runWithScene(a);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(events().empty());
    frame(0.016);
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(events(), (std::vector<std::string>{"A:enter", "A:enterDone"}));

    CCScene* b = scene("B");
    director->pushScene(b);
    EXPECT_EQ(director->getRunningScene(), a);
    frame(0.016);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(events(), (std::vector<std::string>{"A:exitStart", "A:exit", "B:enter", "B:enterDone"}));

    director->replaceScene(scene("C"));
    frame(0.016);
    EXPECT_EQ(events(), (std::vector<std::string>{"B:exitStart", "B:exit", "B:cleanup", "C:enter", "C:enterDone"}));
    EXPECT_EQ(director->getSceneStack()->count(), 2u);

    director->pushScene(scene("D"));
    frame(0.016);
    events();
    EXPECT_EQ(director->getSceneStack()->count(), 3u);

    // Popping to the root: the popped scenes leave at once; the frame only enters the root.
    director->popToRootScene();
    EXPECT_EQ(events(), (std::vector<std::string>{"D:exitStart", "D:exit", "D:cleanup", "C:cleanup"}));
    frame(0.016);
    EXPECT_EQ(events(), (std::vector<std::string>{"A:enter", "A:enterDone"}));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(director->getSceneStack()->count(), 1u);

    {
        lantern::test::StdoutCapture capture;
        director->popToSceneStackLevel(-1);
        director->popToSceneStackLevel(5);
        frame(0.016);
        EXPECT_NE(capture.finish().find("popToSceneStackLevel(-1) ignored"), std::string::npos);
    }
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(director->getSceneStack()->count(), 1u);

    // Popping the last scene ends the director at the next pass.
    director->popScene();
    EXPECT_TRUE(events().empty());
    lantern::test::StdoutCapture capture;
    director->mainLoop();
    purged = true;
    EXPECT_NE(capture.finish().find("deallocing CCDirector"), std::string::npos);
    EXPECT_EQ(events(), (std::vector<std::string>{"A:exitStart", "A:exit", "A:cleanup"}));
}

TEST_F(FrameLoopTest, SeveralChangesInOneFrameLeaveTheLastAsNextScene)
{
    director->runWithScene(scene("A"));
    frame(0.016);
    events();
    director->pushScene(scene("B"));
    director->replaceScene(scene("C"));
    EXPECT_TRUE(director->isSendCleanupToScene());
    frame(0.016);
    // B never ran; A (still running) leaves and, since the last change was a replace, is cleaned up.
    EXPECT_EQ(events(), (std::vector<std::string>{"A:exitStart", "A:exit", "A:cleanup", "C:enter", "C:enterDone"}));
    EXPECT_EQ(director->getSceneStack()->count(), 2u);
}

// Changes that drop a scene keep their outcome and say what was dropped, once each.
TEST_F(FrameLoopTest, DroppedSceneChangesAreLogged)
{
    lantern::test::StdoutCapture capture;
    director->runWithScene(scene("Z"));
    director->runWithScene(scene("A"));
    frame(0.016);
    EXPECT_EQ(events(), (std::vector<std::string>{"A:enter", "A:enterDone"}));
    EXPECT_EQ(director->getSceneStack()->count(), 2u);

    director->replaceScene(scene("X1"));
    director->replaceScene(scene("X2"));
    frame(0.016);
    EXPECT_EQ(events(), (std::vector<std::string>{"A:exitStart", "A:exit", "A:cleanup", "X2:enter", "X2:enterDone"}));

    // A replace made as the outgoing scene hears the transition start.
    CCScene* c = scene("C");
    engine->onCall = [&](const RecordingScriptEngine::Call& call) {
        if (call.name == "executeNodeEvent" && names[call.object] == "X2" && call.event == 3)  // exitStart
        {
            director->replaceScene(c);
        }
    };
    director->replaceScene(createTransition<CCTransitionScene>(0.5f, scene("B")));
    frame(0.016);
    engine->onCall = nullptr;
    frame(0.016);
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_EQ(events(), (std::vector<std::string>{"X2:exitStart", "B:enter", "X2:exit", "B:enterDone"}));

    const std::string log = capture.finish();
    for (const char* line : {"CCDirector: runWithScene: a first scene is already waiting for the first frame",
                             "CCDirector: replaceScene: the scene set by an earlier scene change of this frame is "
                             "dropped before it entered",
                             "CCDirector: replaceScene while a transition runs: the transition and its incoming "
                             "scene are dropped"})
    {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << line << "\n" << log;
    }
}

// A change asked for by the outgoing scene's handlers is the frame's last and runs at once; one asked
// for by the entering scene's handlers waits for the next frame.
TEST_F(FrameLoopTest, ChangesAskedInSceneHandlersAtTheSwitch)
{
    using V = std::vector<std::string>;
    struct Case
    {
        const char* what;
        std::function<void(CCDirector*, CCScene* b)> change;  // at frame 2
        const char* asker;                                    // whose handler asks the second change
        int event;                                            // on which event (0 enter, 1 exit, 4 cleanup)
        std::function<void(CCDirector*, CCScene* c)> second;
        V events;  // frames 2 and 3
        const char* running;
        unsigned int stack;
    };
    const auto replaceB = [](CCDirector* d, CCScene* b) { d->replaceScene(b); };
    const auto replaceC = [](CCDirector* d, CCScene* c) { d->replaceScene(c); };
    const std::vector<Case> cases = {
        {"replace in the outgoing scene's exit", replaceB, "A", 1, replaceC,
         V{"A:exitStart", "A:exit", "A:cleanup", "C:enter", "C:enterDone"}, "C", 1},
        {"replace in the outgoing scene's cleanup", replaceB, "A", 4, replaceC,
         V{"A:exitStart", "A:exit", "A:cleanup", "C:enter", "C:enterDone"}, "C", 1},
        // The pop takes B off the stack before it ran: A, the top again, comes back.
        {"pop in the outgoing scene's exit", [](CCDirector* d, CCScene* b) { d->pushScene(b); }, "A", 1,
         [](CCDirector* d, CCScene*) { d->popScene(); },
         V{"A:exitStart", "A:exit", "A:cleanup", "A:enter", "A:enterDone"}, "A", 1},
        {"replace in the entering scene's enter", replaceB, "B", 0, replaceC,
         V{"A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:enterDone", "B:exitStart", "B:exit", "B:cleanup",
           "C:enter", "C:enterDone"},
         "C", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        director->runWithScene(scene("A"));
        frame(0.016);
        events();
        CCScene* b = scene("B");
        CCScene* second = scene("C");
        bool asked = false;
        engine->onCall = [&](const RecordingScriptEngine::Call& call) {
            if (!asked && call.name == "executeNodeEvent" && names[call.object] == c.asker && call.event == c.event)
            {
                asked = true;
                c.second(director, second);
            }
        };
        c.change(director, b);
        frame(0.016);
        frame(0.016);
        engine->onCall = nullptr;
        EXPECT_TRUE(asked);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(names[director->getRunningScene()], c.running);
        EXPECT_EQ(director->getSceneStack()->count(), c.stack);
        director->end();
        director->mainLoop();
        events();
    }
    purged = true;
}

// A node outside every scene with an action pending (paused: it never runs) is held by the
// director's action manager, which the node holds: the end lets go of every action.
TEST_F(FrameLoopTest, TheEndLetsGoOfActionsOnNodesOutsideTheScenes)
{
    director->runWithScene(scene("A"));
    frame(0.016);
    CCNode* outside = new CCNode();
    outside->init();
    outside->runAction(CCMoveBy::create(10, CCPoint(1, 1)));
    CCWeakRef<CCNode> weak(outside);
    outside->release();
    frame(0.016);
    ASSERT_NE(nullptr, weak.get());
    director->end();
    director->mainLoop();
    purged = true;
    EXPECT_EQ(nullptr, weak.get());
}

// Scene changes made from a scheduled function, all in one frame's callback: the scene a pop
// leaves as the next one is held until it runs, though the stack lets go of it.
TEST_F(FrameLoopTest, PopsFromOneCallbackHoldTheNextScene)
{
    struct Changes : CCObject
    {
        std::function<void()> once;
        void update(float) override
        {
            if (once)
            {
                auto fn = once;
                once = nullptr;
                fn();
            }
        }
    };
    using V = std::vector<std::string>;
    struct Case
    {
        const char* what;
        bool pushFirst;  // B pushed and running before the callback
        std::function<void(CCDirector*, CCScene* pushed)> changes;
        V events;
    };
    const std::vector<Case> cases = {
        {"the only scene popped", false, [](CCDirector* d, CCScene*) { d->popScene(); },
         V{"A:exitStart", "A:exit", "A:cleanup"}},
        {"a push and two pops", false,
         [](CCDirector* d, CCScene* pushed) {
             d->pushScene(pushed);
             d->popScene();
             d->popScene();
         },
         // The first pop left A (the running scene) as the next one: it comes back, then ends.
         V{"A:exitStart", "A:exit", "A:cleanup", "A:enter", "A:enterDone", "A:exitStart", "A:exit", "A:cleanup"}},
        {"two pops over a pushed scene", true,
         [](CCDirector* d, CCScene*) {
             d->popScene();
             d->popScene();
         },
         V{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:enterDone", "A:exitStart", "A:exit", "A:cleanup"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        Changes changes;
        director->getScheduler()->scheduleUpdateForTarget(&changes, 0, false);
        director->runWithScene(scene("A"));
        frame(0.016);
        if (c.pushFirst)
        {
            director->pushScene(scene("B"));
            frame(0.016);
        }
        events();
        CCScene* pushed = scene("E");
        changes.once = [&] { c.changes(director, pushed); };
        frame(0.016);  // the changes, and the next scene set
        frame(0.016);  // the end
        EXPECT_EQ(events(), c.events);
    }
    purged = true;
}

}  // namespace
