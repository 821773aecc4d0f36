#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_EXTENSIONBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_EXTENSIONBINDINGFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"
#include "support/TouchInjection.h"
#include "tests/scripting/lua/bindings/BindingScript.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace test {

/**
 * The Lua engine over a 480 x 320 headless window whose running scene is the Lua global `scene`;
 * the frame clock and the touches are in the test's hand (GL coordinates). Lua helpers: DIR (the
 * sprite fixtures, with sheet.png and the frames of sheet.plist), sprite() (a sprite of
 * sheet.png) and size(s) ("w x h").
 */
class ExtensionBindingTest : public ::testing::Test, public BindingScript, public TouchFingers
{
protected:
    struct Case
    {
        std::string expr;
        std::string expected;
    };

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        install();
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        view = new CCEGLView();
        view->setSurface(gl.surface());
        director->setOpenGLView(view);
        director->setProjection(kCCDirectorProjection2D);
        run("DIR = '" + fixturePath("scripting/sprites") + "/'\n"
            "CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFramesWithFile(DIR .. 'sheet.plist')\n"
            "function sprite() return CCSprite:create(DIR .. 'sheet.png') end\n"
            "function size(s) return s.width .. ' x ' .. s.height end\n"
            "scene = CCScene:create()\n"
            "CCDirector:sharedDirector():runWithScene(scene)");
        frame();
    }

    void TearDown() override
    {
        releaseFingers();
        director->end();
        director->mainLoop();
        EXPECT_EQ(0, lua_gettop(L));
        uninstall();
        delete view;
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCPoolManager::purgePoolManager();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
    }

    /** Runs statements through the engine; they must not fail. */
    void run(const std::string& code) { EXPECT_EQ("", statements(code)) << code; }

    void expectCases(const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c)
            EXPECT_EQ(c->expected, eval(c->expr)) << c->expr;
    }

    void frame(double seconds = 1.0 / 60)
    {
        clock.advance(seconds);
        director->mainLoop();
    }

    /** A touch that begins and ends at (x, y). */
    void tap(float x, float y)
    {
        CCTouch* t = finger(x, y);
        sendTouches(TouchBegan, {t});
        sendTouches(TouchEnded, {t});
    }

    HeadlessGL gl{480, 320};
    ManualFrameClock clock{10.0};
    CCDirector* director = nullptr;
    CCEGLView* view = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
