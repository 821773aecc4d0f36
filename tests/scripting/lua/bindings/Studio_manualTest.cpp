// The hand-written Studio functions: widget listeners fed by touches, margins as tables, armature
// movement handlers, asynchronous armature loading and timeline frame events, each forwarder's
// handler id released when it is replaced or its object goes.

#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCEventFrame.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/TestHelpers.h"
#include "textures/CCTextureCache.h"
#include "tests/scripting/lua/bindings/DirectorBindingFixture.h"
#include "touch_dispatcher/CCTouch.h"

namespace lantern {
namespace test {
namespace {

// Drives the Studio bindings from both sides: Lua snippets create an object and install handlers
// on it, then C++ calls or further Lua fire its events. SetUp records the number of live script
// handlers, and the handler tests compare handlerCount() with that baseline after a listener is
// replaced, cleared, refused or its owner is destroyed. Where an object must outlive its script,
// the test fetches it from a Lua global, retains it and pops the autorelease pool. Events are
// logged in the Lua table seen, and the native reference is given up before forget() so that the
// object can really go.
class StudioManualTest : public DirectorBindingTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first, so any handlers it registers itself are part of the
        // baseline and not mistaken for leaks.
        DirectorBindingTest::SetUp();
        baseline = handlerCount();
    }

    void TearDown() override
    {
        // These are process-wide singletons, so armature data, frames and textures loaded by one
        // test would otherwise be found by the next. They go while the base fixture is still up.
        extension::CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        DirectorBindingTest::TearDown();
    }

    /** Drops the Lua globals and collects, so that the objects they held go. */
    void forget(const std::string& names)
    {
        // A comma list works as well: "hero, animation" becomes "hero, animation = nil", and Lua
        // fills the missing second value with nil.
        run(names + " = nil collectgarbage('collect')");
        // References waiting in the autorelease pool would keep an object, and so its handler ids,
        // alive after the collection. The pop drops them before the caller reads the count.
        CCPoolManager::sharedPoolManager()->pop();
    }

    void loadHero()
    {
        // Cuts two named frames out of one image before the armature file is read. The manager
        // stays behind as a Lua global, which the asynchronous loading test uses.
        run("local image = '" + fixturePath("BoneKit/hero/hero.png") + "'\n"
            "local frames = CCSpriteFrameCache:sharedSpriteFrameCache()\n"
            "frames:addSpriteFrame(CCSpriteFrame:create(image, CCRect(0, 0, 8, 8)), 'body.png')\n"
            "frames:addSpriteFrame(CCSpriteFrame:create(image, CCRect(8, 0, 4, 4)), 'arm.png')\n"
            "manager = CCArmatureDataManager:sharedArmatureDataManager()\n"
            "manager:addArmatureFileInfo('" + fixturePath("Studio/hero.ExportJson") + "')");
    }

    int baseline = 0;
};

// A 64 x 64 button over the whole surface: press, move, release inside, then a cancelled press.
TEST_F(StudioManualTest, ATouchListenerSeesEveryPhaseAndASecondOneReplacesIt)
{
    // With content adaptation off the button keeps the size it is given instead of its texture's.
    // The second listener logs 'button' only if the sender is the same Lua object as the global;
    // otherwise it logs the type name, so a wrong sender shows up in the result.
    run("button = Button:create() button:ignoreContentAdaptWithSize(false)\n"
        "button:setSize(CCSize(64, 64)) button:setPosition(ccp(32, 32)) seen = {}\n"
        "button:addTouchEventListener(function(sender, kind) seen[#seen + 1] = 'first' .. kind end)\n"
        "button:addTouchEventListener(function(sender, kind)\n"
        "  seen[#seen + 1] = (sender == button and 'button' or luab.type(sender)) .. kind end)");
    ui::Widget* button = global<ui::Widget>("button");
    ASSERT_NE(nullptr, button);
    // create() leaves its reference to the pool, so the raw pointer needs this retain to stay
    // valid across the pop.
    button->retain();
    CCPoolManager::sharedPoolManager()->pop();
    // Two listeners were added but one id is live: installing the second gave back the first.
    EXPECT_EQ(baseline + 1, handlerCount());
    CCTouch touch;
    touch.setTouchInfo(0, 30, 30);
    ASSERT_TRUE(button->onTouchBegan(&touch, nullptr));
    touch.setTouchInfo(0, 31, 31);
    button->onTouchMoved(&touch, nullptr);
    button->onTouchEnded(&touch, nullptr);
    ASSERT_TRUE(button->onTouchBegan(&touch, nullptr));
    button->onTouchCancelled(&touch, nullptr);
    // The kinds are 0 began, 1 moved, 2 ended and 3 cancelled. The touch ends at (31, 31), still
    // inside the button, which is why the first press finishes with 2 and not 3. No 'first'
    // appears, so the replaced listener was not called.
    EXPECT_EQ("button0 button1 button2 button0 button3", eval("table.concat(seen, ' ')"));
    // The native reference has to go before forget(); while it is held the button survives the
    // collection and keeps its handler.
    button->release();
    forget("button");
    EXPECT_EQ(baseline, handlerCount());
}

TEST_F(StudioManualTest, ListenerArgumentsAndEveryWidgetKind)
{
    const std::string f = "function() end";
    // An empty expectation means that the call returns nothing. Argument numbers count self as 1,
    // so a listener is argument 2 and a surplus value after it argument 3. A list view takes both
    // its own listener and the scroll view's, while a slider has no check box entry at all and
    // reads as nil.
    const Case cases[] = {
        {"Button:create():addTouchEventListener(" + f + ")", ""},
        {"CheckBox:create():addEventListenerCheckBox(" + f + ")", ""},
        {"Slider:create():addEventListenerSlider(" + f + ")", ""},
        {"TextField:create():addEventListenerTextField(" + f + ")", ""},
        {"PageView:create():addEventListenerPageView(" + f + ")", ""},
        {"ScrollView:create():addEventListenerScrollView(" + f + ")", ""},
        {"ListView:create():addEventListenerListView(" + f + ")", ""},
        {"ListView:create():addEventListenerScrollView(" + f + ")", ""},
        {"Button:create():addTouchEventListener(1)", argError("addTouchEventListener", 2, "number", "[not function]")},
        {"Button:create():addTouchEventListener(" + f + ", 1)",
         argError("addTouchEventListener", 3, "number", "[no object]")},
        {"Widget.addTouchEventListener(nil, " + f + ")", "error: invalid 'self' in function 'addTouchEventListener'"},
        {"Slider.addEventListenerCheckBox", "nil"},
        {"CCArmatureAnimation.setMovementEventCallFunc(CCArmature:create():getAnimation())",
         argError("setMovementEventCallFunc", 2, "[no object]", "[not function]")},
        {"ActionTimeline:create():setFrameEventCallFunc('x')", argError("setFrameEventCallFunc", 2, "string", "[not function]")},
        {"ActionTimeline:create():clearFrameEventCallFunc()", ""},
        {"ActionTimeline:create():clearFrameEventCallFunc(1)",
         argError("clearFrameEventCallFunc", 2, "number", "[no object]")},
    };
    expectCases(std::begin(cases), std::end(cases));
    // The widgets were temporaries, so popping and collecting destroys them. The count must then
    // match even for rows that were refused after a function had been passed.
    CCPoolManager::sharedPoolManager()->pop();
    run("collectgarbage('collect')");
    EXPECT_EQ(baseline, handlerCount());
}

TEST_F(StudioManualTest, MarginsAsTables)
{
    run("p = LayoutParameter:create()\n"
        "function margin(m) return m.left .. ' ' .. m.top .. ' ' .. m.right .. ' ' .. m.bottom end");
    // Rows share p and run in order. A setter returns nothing, which reads as nil in front of the
    // margin text. Fields are converted as numbers: '2' gives 2, while 'x' leaves top at 0.
    const Case cases[] = {
        {"margin(p:getMargin())", "0 0 0 0"},
        {"p:setMargin({left = 10}), margin(p:getMargin())", "nil,10 0 0 0"},
        {"p:setMargin({left = '2', top = 'x', right = 3.5, bottom = -1}), margin(p:getMargin())", "nil,2 0 3.5 -1"},
        {"LinearLayoutParameter:create():setMargin({bottom = 4})", ""},
        {"p:setMargin(1)", argError("setMargin", 2, "number", "table")},
        {"p:setMargin({}, 1)", argError("setMargin", 3, "number", "[no object]")},
        {"p:getMargin(1)", argError("getMargin", 2, "number", "[no object]")},
    };
    expectCases(std::begin(cases), std::end(cases));
}

TEST_F(StudioManualTest, MovementAndFrameHandlersGetTheirArguments)
{
    loadHero();
    // The movement handler is installed twice and the frame handler once. They occupy separate
    // slots, so two ids remain live.
    run("hero = CCArmature:create('hero') animation = hero:getAnimation() seen = {}\n"
        "animation:setMovementEventCallFunc(function() seen[#seen + 1] = 'replaced' end)\n"
        "animation:setMovementEventCallFunc(function(armature, kind, id)\n"
        "  seen[#seen + 1] = tostring(armature == hero) .. ' ' .. kind .. ' ' .. id end)\n"
        "animation:setFrameEventCallFunc(function() end)");
    CCObject* armature = global<CCObject>("hero");
    ASSERT_NE(nullptr, armature);
    armature->retain();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(baseline + 2, handlerCount());
    // Forty steps of 1/15 s advance the armature by about 2.7 s, enough for 'walk' to start and to
    // complete a loop.
    run("animation:play('walk') for i = 1, 40 do hero:update(1 / 15) end");
    const std::string seen = eval("table.concat(seen, ',')");
    // Position 0 means the start event (0) came before anything else; the loop event (2) may
    // appear anywhere later. The leading 'true' shows that the handler got the same Lua object as
    // hero.
    EXPECT_EQ(0u, seen.find("true 0 walk,")) << seen;
    EXPECT_NE(std::string::npos, seen.find("true 2 walk")) << seen;
    EXPECT_EQ(std::string::npos, seen.find("replaced")) << seen;
    armature->release();
    forget("hero, animation");
    EXPECT_EQ(baseline, handlerCount());
}

TEST_F(StudioManualTest, AsynchronousLoadingPathsAndProgress)
{
    // Loading synchronously first creates the manager global and makes the file known, so the last
    // call can report without any frames being run.
    loadHero();
    const std::string hero = "'" + fixturePath("Studio/hero.ExportJson") + "'";
    // Errors carry this name although the scripts call addArmatureFileInfoAsync.
    const std::string name = "addArmatureFileInfoAsyncCallFunc";
    const Case cases[] = {
        {"manager:addArmatureFileInfoAsync(nil, function() end)", argError(name, 2, "nil", "string")},
        // The three-path form refuses the nil and hands over to the one-path form.
        {"manager:addArmatureFileInfoAsync('a.png', 'a.plist', nil, function() end)",
         argError(name, 3, "string", "[not function]")},
        {"manager:addArmatureFileInfoAsync(" + hero + ")", argError(name, 3, "[no object]", "[not function]")},
        {"CCArmatureDataManager.addArmatureFileInfoAsync(nil, " + hero + ", function() end)",
         "error: invalid 'self' in function '" + name + "'"},
    };
    expectCases(std::begin(cases), std::end(cases));
    // Already loaded, the file reports at once.
    EXPECT_EQ("1", results("local got manager:addArmatureFileInfoAsync(" + hero +
                           ", function(p) got = p end) return got"));
    // Neither the refused calls nor the load that has already reported may leave a handler behind.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(baseline, handlerCount());
}

TEST_F(StudioManualTest, TimelineFrameEventsReachTheHandlerUntilCleared)
{
    // select('#', ...) counts the arguments, and the extra parentheses in luab.type((...)) cut the
    // list down to the first one.
    run("timeline = ActionTimeline:create() seen = {}\n"
        "timeline:setFrameEventCallFunc(function(...) seen[#seen + 1] = select('#', ...) .. luab.type((...)) end)");
    auto* timeline = global<studio::timeline::ActionTimeline>("timeline");
    ASSERT_NE(nullptr, timeline);
    timeline->retain();
    studio::timeline::EventFrame* frame = studio::timeline::EventFrame::create();
    frame->retain();
    timeline->emitFrameEvent(frame);
    // One argument arrived, and it is typed Frame although an EventFrame was emitted.
    EXPECT_EQ("1Frame", eval("table.concat(seen, ' ')"));
    EXPECT_EQ(baseline + 1, handlerCount());
    run("timeline:clearFrameEventCallFunc()");
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(baseline, handlerCount());
    // Emitting again after the clear must leave the log as it was; a handler still attached would
    // add a second entry.
    timeline->emitFrameEvent(frame);
    EXPECT_EQ("1Frame", eval("table.concat(seen, ' ')"));
    frame->release();
    timeline->release();
}

}  // namespace
}  // namespace test
}  // namespace lantern
