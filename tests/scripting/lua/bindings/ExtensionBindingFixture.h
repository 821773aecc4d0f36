#ifndef LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_EXTENSIONBINDINGFIXTURE_H
#define LANTERN_TESTS_SCRIPTING_LUA_BINDINGS_EXTENSIONBINDINGFIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/HeadlessGL.h"
#include "support/TestHelpers.h"
#include "support/TouchInjection.h"
#include "tests/scripting/lua/bindings/LuaEngineFixture.h"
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
class ExtensionBindingTest : public LuaEngineFixture, public TouchFingers
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        LuaEngineFixture::SetUp();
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
        LuaEngineFixture::TearDown();
        delete view;
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCConfiguration::purgeConfiguration();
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
