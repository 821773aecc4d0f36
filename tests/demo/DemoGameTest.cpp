// The demo game's scripts driven through the engine: its scene, its moving balls and its touch
// listener, with taps fed in through the GL view as the window would.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/CCLuaStartup.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "support/HeadlessGL.h"

using namespace lantern;
using lantern::test::HeadlessGL;

namespace {

const int kWidth = 320, kHeight = 480;
const float kFieldTop = kHeight - 90;  // the heads-up band takes the top 90 points
const int kStartBalls = 20;

template <class T>
T* childOfType(CCNode* parent)
{
    CCObject* child = nullptr;
    CCARRAY_FOREACH(parent ? parent->getChildren() : nullptr, child)
    {
        if (T* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

class DemoGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        host::HostSettings& settings = host::HostSettings::shared();
        previousRoot = settings.getString("files.resource_root");
        settings.set("files.resource_root", std::string(LANTERN_SOURCE_DIR) + "/demo");
        view = new CCEGLView();
        view->setSurface(gl.surface());
        director = CCDirector::sharedDirector();
        director->setFrameClock(&clock);
        director->setOpenGLView(view);
        director->setProjection(kCCDirectorProjection2D);

        lua_State* L = CCLuaEngine::defaultEngine()->getLuaStack()->getLuaState();
        lua_pushinteger(L, kStartBalls);
        lua_setglobal(L, "DEMO_SPRITE_COUNT");
        CCLuaRunStartScript("scripts/main.lua");
        frame();  // switches to the demo's scene

        CCLayer* layer = childOfType<CCLayer>(director->getRunningScene());
        batch = childOfType<CCSpriteBatchNode>(layer);
        CCLayer* hud = childOfType<CCLayer>(layer);
        counter = childOfType<CCLabelBMFont>(hud);
        title = childOfType<CCLabelTTF>(hud);
        ASSERT_TRUE(batch && counter && title) << "the demo scene is not built";
    }

    void TearDown() override
    {
        if (director)
        {
            director->end();
            director->mainLoop();
        }
        CCScriptEngineManager::purgeSharedManager();
        CCPoolManager::purgePoolManager();
        delete view;
        host::HostSettings::shared().set("files.resource_root", previousRoot);
    }

    void frame()
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
    }

    /** A tap at (x, y) in GL points, through the view as the window delivers it (y down). */
    void tap(float x, float y)
    {
        int id = 1;
        float vx = x, vy = kHeight - y;
        view->handleTouchesBegin(1, &id, &vx, &vy);
        view->handleTouchesEnd(1, &id, &vx, &vy);
    }

    CCPoint ball(unsigned int i) { return static_cast<CCNode*>(batch->getChildren()->objectAtIndex(i))->getPosition(); }

    HeadlessGL gl{kWidth, kHeight};
    ManualFrameClock clock{1.0};
    std::string previousRoot;
    CCEGLView* view = nullptr;
    CCDirector* director = nullptr;
    CCSpriteBatchNode* batch = nullptr;
    CCLabelBMFont* counter = nullptr;
    CCLabelTTF* title = nullptr;
};

TEST_F(DemoGameTest, StartsWithTheGivenBallsLabelsAndStatistics)
{
    EXPECT_EQ(static_cast<unsigned>(kStartBalls), batch->getChildrenCount());
    EXPECT_EQ("BALLS: 20", std::string(counter->getString()));
    EXPECT_EQ("Lantern", std::string(title->getString()));
    EXPECT_TRUE(director->isDisplayStats());
}

TEST_F(DemoGameTest, BallsMoveAndStayInsideThePlayField)
{
    const CCPoint before = ball(0);
    for (int i = 0; i < 600; ++i)  // ten seconds: every ball meets a wall
        frame();
    EXPECT_FALSE(ball(0).equals(before));
    for (unsigned int i = 0; i < batch->getChildrenCount(); ++i)
    {
        const CCPoint p = ball(i);
        EXPECT_TRUE(p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kFieldTop) << i << ": " << p.x << ", " << p.y;
    }
}

TEST_F(DemoGameTest, TapsThrowBallsOrTurnThemAround)
{
    tap(160, 300);
    EXPECT_EQ(static_cast<unsigned>(kStartBalls + 50), batch->getChildrenCount());
    EXPECT_EQ("BALLS: 70", std::string(counter->getString()));
    // Thrown from the finger: the new balls start where it was.
    frame();
    EXPECT_NEAR(160, ball(kStartBalls).x, 5);
    EXPECT_NEAR(300, ball(kStartBalls).y, 5);

    // The lower quarter of the field reverses every ball and adds none.
    frame();
    const CCPoint a = ball(1);
    frame();
    const CCPoint b = ball(1);
    tap(160, 20);
    frame();
    const CCPoint c = ball(1);
    EXPECT_EQ(static_cast<unsigned>(kStartBalls + 50), batch->getChildrenCount());
    EXPECT_NEAR(a.x, c.x, 0.01);
    EXPECT_NEAR(a.y, c.y, 0.01);
    EXPECT_FALSE(b.equals(a));
}

TEST_F(DemoGameTest, ATapOnTheBandEndsTheGame)
{
    tap(160, kFieldTop + 10);
    EXPECT_EQ(static_cast<unsigned>(kStartBalls), batch->getChildrenCount());
    EXPECT_FALSE(view->hasEnded());
    frame();  // the director ends at the next frame and lets the view go
    director = nullptr;
    EXPECT_TRUE(view->hasEnded());
}

}  // namespace
