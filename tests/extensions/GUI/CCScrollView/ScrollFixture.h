/*
 * Prepares the global state that scroll and table tests depend on and puts it back afterwards.
 * SetUp fixes the window and device settings, installs a recording script engine and enters a
 * scene, to which a test adds its view. The test then drives the view with send and moveTo,
 * advances time with frames, and reads from the engine which script handlers were released.
 */
#ifndef LANTERN_TESTS_EXTENSIONS_GUI_CCSCROLLVIEW_SCROLLFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_GUI_CCSCROLLVIEW_SCROLLFIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCDevice.h"
#include "platform/linux/HostSettings.h"
#include "support/RecordingScriptEngine.h"
#include "support/TouchInjection.h"
#include "tests/lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace test {

/** A running 480 x 320 scene, a device of 160 dots per inch, touches sent through the touch
 *  dispatcher (and so the scene's routing) and frames of 1/60 s on the scheduler. */
class ScrollFixture : public ::testing::Test, public TouchFingers
{
protected:
    void SetUp() override
    {
        useWindow(480, 320);
        host::HostSettings::shared().set("device.idiom", "other");
        host::HostSettings::shared().set("device.scale", "1");
        // The settings above must be in place before the cache is dropped, so that getDPI works
        // from them; a value other than 160 ends the setup here.
        CCDevice::resetDPICache();
        ASSERT_EQ(160, CCDevice::getDPI());
        engine = RecordingScriptEngine::install();
        scene = CCScene::create();
        // create returns an autoreleased scene, so this reference keeps it alive when a test
        // drains the pool; TearDown gives it back.
        scene->retain();
        scene->onEnter();
    }
    void TearDown() override
    {
        releaseFingers();
        scene->onExit();
        scene->cleanup();
        // Released while the engine is still installed, so views that die with the scene can still
        // report their handlers to it.
        scene->release();
        CCDirector::sharedDirector()->getActionManager()->removeAllActions();
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
        host::HostSettings::shared().reset();
        CCDevice::resetDPICache();
    }

    // send casts these by value, so their order has to match TouchPhase.
    enum Phase { Began, Moved, Ended, Cancelled };
    void send(Phase phase, CCTouch* t) { sendTouches(static_cast<TouchPhase>(phase), {t}); }
    void moveTo(CCTouch* t, float x, float y)
    {
        move(t, x, y);
        send(Moved, t);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
    }
    /** The handler ids the views released, in order. */
    std::vector<int> released()
    {
        std::vector<int> out;
        for (const auto& c : engine->callsNamed("removeScriptHandler"))
            out.push_back(c.handler);
        return out;
    }

    RecordingScriptEngine* engine = nullptr;
    CCScene* scene = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
