// The director table driven from Lua, over a headless GL view.

#include <gtest/gtest.h>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/HeadlessGL.h"
#include "tests/scripting/lua/bindings/DirectorBindingFixture.h"

using namespace lantern;
using lantern::test::HeadlessGL;

namespace {

using CCDirectorBindingTest = test::DirectorBindingTest;

// The cases run in order on one director and a 64 by 64 view, so later entries see what earlier
// ones set. Converting (10, 4) flips y to 64 - 4 = 60 and leaves the point passed in unchanged.
// Fractions are cut off for enum values, so projection 2.9 is stored as 2. Pausing changes the
// animation interval from 0.5 to 0.25, and resuming brings 0.5 back. Since end is a reserved word
// in Lua, the method is reached as endToLua, though its nil-receiver error still says 'end'.
TEST_F(CCDirectorBindingTest, GettersSettersAndErrors)
{
    // Whether there is an accelerometer is asked of the director in C++, so the expected type
    // follows the host the test runs on.
    const std::string accelerometer = director->getAccelerometer() ? "CCAccelerometer" : "nil";
    const Case cases[] = {
        {"rawequal(d, CCDirector:sharedDirector()), luab.type(d)", "true,CCDirector"},
        {"CCDirector.sharedDirector()", argError("sharedDirector", 1, "[no object]", "CCDirector")},
        {"kCCDirectorProjectionDefault == kCCDirectorProjection3D, kCCDirectorProjection2D, kCCDirectorProjectionCustom",
         "true,0,2"},
        {"d['end'], type(d.endToLua)", "nil,function"},
        {"CCDirector.endToLua(nil)", "error: invalid 'self' in function 'end'"},
        {"CCDirector.endToLua(CCArray:create())", argError("endToLua", 1, "CCArray", "CCDirector")},
        {"d:pause(true)", argError("pause", 2, "boolean", "[no object]")},
        {"d:convertToGL(nil)", argError("convertToGL", 2, "nil", "value")},
        {"d:convertToUI()", argError("convertToUI", 2, "[no object]", "CCPoint")},
        {"d:popToSceneStackLevel('x')", argError("popToSceneStackLevel", 2, "string", "number")},
        {"d:getWinSize().width, d:getWinSize().height, d:getWinSizeInPixels().width", "64,64,64"},
        // Copies: changing one leaves the director alone.
        {"(function() local s = d:getWinSize(); s.width = 1; return d:getWinSize().width end)()", "64"},
        {"d:getVisibleSize().height, d:getVisibleOrigin().x", "64,0"},
        {"d:setProjection(kCCDirectorProjection2D), d:getProjection()", "nil,0"},
        {"(function() local p = ccp(10, 4); local g = d:convertToGL(p); return g.x, g.y, p.y end)()", "10,60,4"},
        {"(function() local u = d:convertToUI(ccp(10, 60)); return u.x, u.y end)()", "10,4"},
        {"d:setProjection(2.9), d:getProjection()", "nil,2"},
        {"d:setProjection(kCCDirectorProjectionDefault), d:getProjection()", "nil,1"},
        {"luab.type(d:getOpenGLView())", "CCEGLView"},
        {"luab.type(d:getAccelerometer())", accelerometer},
        {"luab.type(d:getScheduler()), rawequal(d:getScheduler(), d:getScheduler())", "CCScheduler,true"},
        {"luab.type(d:getActionManager()), luab.type(d:getTouchDispatcher()), luab.type(d:getKeypadDispatcher())",
         "CCActionManager,CCTouchDispatcher,CCKeypadDispatcher"},
        {"d:getNotificationNode()", "nil"},
        {"d:setNotificationNode(CCLayer:create()), luab.type(d:getNotificationNode())", "nil,CCLayer"},
        {"d:setNotificationNode(nil), d:getNotificationNode()", "nil,nil"},
        {"d:setAnimationInterval(0.5), d:getAnimationInterval()", "nil,0.5"},
        {"d:setDisplayStats(true), d:isDisplayStats()", "nil,true"},
        {"d:setDisplayStats(false), d:isDisplayStats()", "nil,false"},
        {"d:setNextDeltaTimeZero(true), d:isNextDeltaTimeZero()", "nil,true"},
        {"d:pause(), d:isPaused(), d:getAnimationInterval()", "nil,true,0.25"},
        {"d:resume(), d:isPaused(), d:getAnimationInterval()", "nil,false,0.5"},
        {"d:stopAnimation(), d:startAnimation()", "nil"},
        {"d:setAlphaBlending(true), d:setDepthTest(false), d:setGLDefaultValues(), d:purgeCachedData()", "nil,nil,nil"},
        {"d:getContentScaleFactor(), type(d:getDeltaTime()), type(d:getSecondsPerFrame()), type(d:getTotalFrames())",
         "1,number,number,number"},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(CCDirectorBindingTest, ScenesRunDrawAndSwitch)
{
    colourScene("red", "ccc4(255, 0, 0, 255)");
    // The refused calls must leave the director without a scene, or the runWithScene that ends the
    // table would fail its own check.
    const Case before[] = {
        {"d:getRunningScene()", "nil"},
        {"d:replaceScene(red)", "error: ASSERT FAILED ON LUA EXECUTE: Use runWithScene: instead to start the director"},
        {"d:runWithScene(nil)", "error: ASSERT FAILED ON LUA EXECUTE: the scene should not null"},
        // The switch happens when the next frame is drawn.
        {"d:runWithScene(red), d:getRunningScene()", "nil,nil"},
    };
    expectCases(std::begin(before), std::end(before));
    frame();
    EXPECT_EQ("true", eval("rawequal(d:getRunningScene(), red)"));
    // Points near opposite corners of the 64 by 64 view are sampled, which shows that the scene
    // fills it and not just one part.
    EXPECT_TRUE(HeadlessGL::pixel(5, 5).near({255, 0, 0, 255})) << HeadlessGL::pixel(5, 5);
    EXPECT_TRUE(HeadlessGL::pixel(63, 63).near({255, 0, 0, 255})) << HeadlessGL::pixel(63, 63);

    // Scenes are autoreleased: made in the frame that hands them to the director.
    colourScene("blue", "ccc4(0, 0, 255, 255)");
    // Three refusals come before the one call that succeeds. If any of them had changed the stack,
    // the scene count checked near the end of the test would be off.
    const Case running[] = {
        {"d:pushScene(nil)", "error: ASSERT FAILED ON LUA EXECUTE: the scene should not null"},
        {"d:replaceScene(nil)", "error: ASSERT FAILED ON LUA EXECUTE: the scene should not be null"},
        {"d:runWithScene(blue)", "error: ASSERT FAILED ON LUA EXECUTE: m_pRunningScene should be null"},
        {"d:pushScene(blue)", ""},
    };
    expectCases(std::begin(running), std::end(running));
    frame();
    EXPECT_EQ("true", eval("rawequal(d:getRunningScene(), blue)"));
    EXPECT_TRUE(HeadlessGL::pixel(5, 5).near({0, 0, 255, 255})) << HeadlessGL::pixel(5, 5);

    // Each way back to the red scene.
    const char* const back[] = {"d:popScene()", "d:popToRootScene()", "d:popToSceneStackLevel(1.9)"};
    // Every round starts with red below blue and must end on red. The level 1.9 is cut to 1, which
    // leaves one scene on the stack, the same result as the other two calls.
    for (const char* pop : back)
    {
        run(pop);
        frame();
        EXPECT_EQ("true", eval("rawequal(d:getRunningScene(), red)")) << pop;
        EXPECT_TRUE(HeadlessGL::pixel(5, 5).near({255, 0, 0, 255})) << pop << " " << HeadlessGL::pixel(5, 5);
        // A new blue scene is made and pushed to restore the two-scene stack for the next round.
        // After the last round it also leaves blue on top for the replacement below.
        colourScene("blue", "ccc4(0, 0, 255, 255)");
        run("d:pushScene(blue)");
        frame();
    }
    // Replacing swaps the top of the stack.
    run("d:replaceScene(CCScene:create())");
    frame();
    EXPECT_EQ("false,CCScene", eval("rawequal(d:getRunningScene(), blue), luab.type(d:getRunningScene())"));
    // Red is still at the bottom and the new scene has taken blue's place, so the count stays at
    // 2; a push would have made it 3.
    EXPECT_EQ(director->getSceneStack()->count(), 2u);
    // This is a lower bound, well under the number of frames the test has drawn by now, so it does
    // not depend on the exact count.
    EXPECT_GE(director->getTotalFrames(), 5u);

    // Ending is asked for now and done by the next frame, which purges the director.
    run("d:endToLua()");
    // The director still answers here, which shows that the request alone has not destroyed it.
    EXPECT_EQ("false", eval("d:isPaused()"));
    // The loop is stepped directly to carry out the ending. The fixture's pointer is then cleared
    // because the object it named is gone, and the Lua value d must report an invalid receiver
    // instead of reaching freed memory.
    director->mainLoop();
    director = nullptr;
    EXPECT_EQ("error: invalid 'self' in function 'isPaused'", eval("d:isPaused()"));
}

}  // namespace
