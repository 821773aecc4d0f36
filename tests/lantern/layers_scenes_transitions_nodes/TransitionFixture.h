#ifndef LANTERN_TESTS_LAYERS_TRANSITIONFIXTURE_H
#define LANTERN_TESTS_LAYERS_TRANSITIONFIXTURE_H

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

namespace lantern {
namespace test {

/** A director drawing into a 64 x 64 headless surface on a manual frame clock, with the
 *  recording script engine installed. */
class TransitionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        engine = RecordingScriptEngine::install();
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        view = new CCEGLView();
        view->setSurface(gl.surface());
        director->setOpenGLView(view);
    }
    void TearDown() override
    {
        director->end();
        director->mainLoop();
        delete view;
        RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    /** One frame of the main loop, dt seconds after the last. */
    void frame(double dt)
    {
        clock.advance(dt);
        director->mainLoop();
    }

    HeadlessGL gl{64, 64};
    RecordingScriptEngine* engine = nullptr;
    CCDirector* director = nullptr;
    CCEGLView* view = nullptr;
    ManualFrameClock clock{10.0};
};

}  // namespace test
}  // namespace lantern

#endif
