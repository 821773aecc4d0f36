/*
 * Drives CCLuaEngine with real Lua functions and checks what each kind of event hands them, in
 * which order, and what comes back. A typical case turns functions into handler ids with ref,
 * fires an event through the engine or the object that owns the listener, and lets Lua append text
 * to the global table events, which eval reads back as one string. SetUp installs the default
 * engine, and TearDown demands an empty Lua stack before it purges the engine and the autorelease
 * pools. The table view cases go through LuaTableBridge, which forwards data source and delegate
 * calls to Lua handlers. One startup case runs without the fixture and cleans up after itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "actions/CCCallFunc.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCMoveBy.h"
#include "actions/CCSequence.h"
#include "base_nodes/CCNode.h"
#include "bindings/luab_Lantern.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCScopedRef.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "extensions/GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenuItem.h"
#include "platform/CCAccelerometerDelegate.h"
#include "platform/CCCommon.h"
#include "script_support/CCScriptEventDispatcher.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStartup.h"
#include "scripting/lua/lantern_support/LuaActionTimelineWrapper.h"
#include "scripting/lua/lantern_support/LuaArmatureWrapper.h"
#include "scripting/lua/lantern_support/LuaStudioEventListener.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "scripting/lua/luab/luab.h"
#include "support/CCNotificationCenter.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "support/ScopedLuaAllocations.h"
#include "tests/lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "touch_dispatcher/CCTouch.h"

using namespace lantern;
using lantern::test::ScopedLuaAllocations;
using lantern::test::StdoutCapture;

namespace {

// Keeps plain pointers into the default engine. A test that purges the manager must point L at the
// new state, because TearDown still reads it.
class CCLuaEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        stack = engine->getLuaStack();
        L = stack->getLuaState();
        // The engine classes, until the stack registers its binding modules itself.
        luaL_getmetatable(L, "CCObject");
        // The CCObject metatable serves as the sign that the classes are already bound, so the
        // binding is opened only when it is missing.
        if (lua_isnil(L, -1))
            luab_Lantern_open(L);
        // Drops the looked-up metatable or nil and anything the opening left. Tests compare
        // absolute stack heights and need to start from 0.
        lua_settop(L, 0);
        lua("events = {}");
    }

    void TearDown() override
    {
        // Read before the purge, while the state still exists.
        EXPECT_EQ(0, lua_gettop(L));
        CCScriptEngineManager::purgeSharedManager();
        CCPoolManager::purgePoolManager();
    }

    // Runs a chunk and empties the stack. ASSERT_EQ returns only from this helper, so a failing
    // chunk does not end the test that called it.
    void lua(const std::string& code)
    {
        ASSERT_EQ(0, luaL_dostring(L, code.c_str())) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }

    /** A handler id for the function the expression gives. */
    int ref(const std::string& function)
    {
        // The added return makes the expression a chunk that leaves its function on top, where
        // index -1 finds it. The id stays usable after the stack is cleared because it refers to a
        // stored reference, not to a stack slot.
        EXPECT_EQ(0, luaL_dostring(L, ("return " + function).c_str()));
        const int id = luabfix_ref_function(L, -1, 0);
        lua_settop(L, 0);
        return id;
    }

    /** Evaluates a Lua expression as text. */
    std::string eval(const std::string& expr)
    {
        EXPECT_EQ(0, luaL_dostring(L, ("return tostring(" + expr + ")").c_str()));
        // The text is copied before the stack is cleared, since Lua may collect a string that
        // nothing refers to. A nil value reads as "nil".
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, 0);
        return out;
    }

    /** A listener that records the named fields of each table it gets and answers `answer`. */
    int recorder(const std::string& tag, const std::string& fields, const std::string& answer = "nil")
    {
        // Builds the listener as Lua source. fields is the inside of a Lua list, so each name
        // brings its own quotes: the tag key with 'name','key' logs "key clicked back". An empty
        // list logs the tag alone, and answer is pasted in as a Lua expression.
        return ref("function(e) local s = '" + tag + "' for _, k in ipairs({" + fields +
                   "}) do s = s .. ' ' .. tostring(e[k]) end events[#events + 1] = s return " + answer + " end");
    }

    // SetUp fills these three; the engine manager, not the fixture, disposes of the engine.
    CCLuaEngine* engine = nullptr;
    CCLuaStack* stack = nullptr;
    lua_State* L = nullptr;
};

TEST_F(CCLuaEngineTest, NodeEventsReachListenersNewestFirstWithOneTable)
{
    CCNode* node = CCNode::create();
    node->addScriptEventListener(NODE_EVENT, ref("function(e) events[#events + 1] = 'old ' .. e.name .. tostring(e.seen) end"));
    // Added last, so it runs first and marks the table. The older listener prints that mark as the
    // 1 in "old enter1", which proves that both got the same table.
    node->addScriptEventListener(NODE_EVENT, ref("function(e) e.seen = 1 events[#events + 1] = 'new ' .. e.name end"));
    // This kind gets the elapsed time as a bare number, not an event table.
    node->addScriptEventListener(NODE_ENTER_FRAME_EVENT, ref("function(dt) events[#events + 1] = 'frame ' .. dt end"));
    node->onEnter();
    node->onEnterTransitionDidFinish();
    node->onExitTransitionDidStart();
    node->onExit();
    node->cleanup();
    engine->executeNodeEnterFrameEvent(node, 0.5f);
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("new enter,old enter1,new enterTransitionFinish,old enterTransitionFinish1,"
              "new exitTransitionStart,old exitTransitionStart1,new exit,old exit1,new cleanup,old cleanup1,"
              "frame 0.5",
              eval("table.concat(events, ',')"));

    // Another action leaves the stack as it is.
    lua_pushinteger(L, 9);
    // The 9 is a marker: a height of 1 afterwards shows that the early answer neither pushed a
    // value nor cleared what the caller had there.
    EXPECT_EQ(0, engine->executeNodeEvent(node, 5));
    EXPECT_EQ(1, lua_gettop(L));
    lua_settop(L, 0);
}

TEST_F(CCLuaEngineTest, RemovedListenersAreSkippedAndTheirHandlersReleased)
{
    CCNode* node = CCNode::create();
    const int victimHandler = ref("function(e) events[#events + 1] = 'victim' end");
    // Two different ids are in play: removal takes the listener id returned here, while the check
    // at the end looks up the handler id.
    const int victim = node->addScriptEventListener(NODE_EVENT, victimHandler);
    lua_pushlightuserdata(L, node);
    lua_setglobal(L, "nodeptr");
    lua_pushinteger(L, victim);
    lua_setglobal(L, "victim");
    // Lua takes a plain C function, so the lambda cannot capture anything; the node and the
    // listener id reach it through Lua globals instead.
    lua_register(L, "removeVictim", [](lua_State* S) {
        lua_getglobal(S, "nodeptr");
        auto* n = static_cast<CCNode*>(lua_touserdata(S, -1));
        lua_getglobal(S, "victim");
        n->removeScriptEventListener(static_cast<unsigned int>(lua_tointeger(S, -1)));
        return 0;
    });
    // As the newest listener it runs first and removes the victim while the event is still being
    // delivered. The victim must then be passed over, although it was registered when the event
    // began.
    node->addScriptEventListener(NODE_EVENT, ref("function(e) removeVictim() events[#events + 1] = 'remover' end"));
    engine->executeNodeEvent(node, 0);
    EXPECT_EQ("remover", eval("table.concat(events, ',')"));
    // A released id looks up as nil, so removing the listener also gave back the function it held.
    luabfix_get_function_by_refid(L, victimHandler);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
}

TEST_F(CCLuaEngineTest, MenuItemListenersGetTheTagAndTheItemNewestFirst)
{
    CCMenuItem* item = CCMenuItem::create();
    item->setTag(42);
    item->addScriptEventListener(MENU_ITEM_CLICKED_EVENT,
                                 ref("function(tag, it) events[#events + 1] = 'old ' .. tag .. ' ' .. type(it) end"));
    const int dropped = item->addScriptEventListener(MENU_ITEM_CLICKED_EVENT, ref("function() events[#events + 1] = 'dropped' end"));
    item->addScriptEventListener(NODE_EVENT, ref("function() events[#events + 1] = 'node' end"));
    item->addScriptEventListener(MENU_ITEM_CLICKED_EVENT,
                                 ref("function(tag, it) clicked = it events[#events + 1] = 'new ' .. select('#', tag, it) end"));
    item->removeScriptEventListener(static_cast<unsigned int>(dropped));
    // One click reaches the two remaining click listeners, newest first. The removed one and the
    // one for NODE_EVENT must stay silent.
    item->activate();
    EXPECT_EQ("new 2,old 42 userdata", eval("table.concat(events, ',')"));
    // The same object as the item pushed anew.
    lua_getglobal(L, "clicked");
    stack->push([item](CCLuaPushScope& lua) { lua.pushCCObject(item, "CCMenuItem"); });
    // Raw equality bypasses any __eq metamethod, so this holds only if both pushes gave the very
    // same userdata.
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, 0);
    // A disabled item calls nobody, so the log keeps its two entries.
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ("2", eval("#events"));
}

TEST_F(CCLuaEngineTest, CallFunctionActionsCallTheirOwnHandlersWithTheNode)
{
    CCNode* node = CCNode::create();
    // The autorelease pool is popped midway through this test; without this reference the node
    // would go with it.
    node->retain();
    node->setTag(5);
    const int handler = ref("function(n) events[#events + 1] = n and ('node ' .. n:getTag()) or 'none' return 3 end");
    CCCallFuncN* withNode = CCCallFuncN::create(handler);
    withNode->retain();
    // The copy needs a reference of its own to the function. With a shared id, the first action to
    // die would take the function away from the other.
    CCCallFuncN* copy = static_cast<CCCallFuncN*>(withNode->copy());
    EXPECT_GT(copy->getScriptHandler(), 0);
    EXPECT_NE(handler, copy->getScriptHandler());
    withNode->startWithTarget(node);
    // The function's return value comes back as the answer, and the node arrives as its argument.
    EXPECT_EQ(3, engine->executeCallFuncActionEvent(withNode, node));
    CCCallFunc* plain = CCCallFunc::create(ref("function(...) events[#events + 1] = 'args ' .. select('#', ...) end"));
    // Starting the action calls nothing yet; update does. This kind passes no arguments even
    // though it has a target, hence "args 0".
    plain->startWithTarget(node);
    plain->update(1);
    // Handler 0 stands for no function, so nothing is called and the answer is 0.
    EXPECT_EQ(0, engine->executeCallFuncActionEvent(CCCallFunc::create(0), node));

    // Each action gives back only its own id.
    const int copyHandler = copy->getScriptHandler();
    // The pool still holds the reference from create, so the action dies only with the pop below.
    // The push then opens a pool for what follows.
    withNode->release();
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    EXPECT_FALSE(stack->pushFunctionByHandler(handler));
    // The original and its handler are gone by now, so the second "node 5" in the log can only
    // come from the copy's own reference.
    copy->startWithTarget(node);
    copy->update(1);
    copy->release();
    EXPECT_FALSE(stack->pushFunctionByHandler(copyHandler));
    EXPECT_EQ("node 5,args 0,node 5", eval("table.concat(events, ',')"));
    node->release();
}

TEST_F(CCLuaEngineTest, AScriptCallbackThatRemovesItsNodeMidSequence)
{
    CCActionManager* manager = CCDirector::sharedDirector()->getActionManager();
    CCNode* parent = CCNode::create();
    parent->retain();
    CCNode* node = CCNode::create();
    parent->addChild(node);
    // The first callback removes the node, with cleanup, from inside the node's own running
    // action. The single entry "after 10" shows that the second callback still gets a live node,
    // standing where the first move of 10 left it.
    manager->addAction(
        CCSequence::create(CCMoveBy::create(0.1f, CCPoint(10, 0)),
                           CCCallFuncN::create(ref("function(n) n:removeFromParentAndCleanup(true) end")),
                           CCCallFuncN::create(ref("function(n) events[#events + 1] = 'after ' .. n:getPositionX() end")),
                           CCMoveBy::create(0.1f, CCPoint(10, 0)), nullptr),
        node, false);
    // Only the parent and the manager hold the node now.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::sharedPoolManager()->push();
    // Four steps of 0.1 come to 0.4 seconds, more than the 0.2 that the two moves need.
    for (int i = 0; i < 4; ++i)
        manager->update(0.1f);
    EXPECT_EQ(0u, parent->getChildrenCount());
    EXPECT_EQ("after 10", eval("table.concat(events, ',')"));
    parent->release();
}

TEST_F(CCLuaEngineTest, OneByOneTouchesInGLCoordinatesAndRefusedBegan)
{
    // The height matters for the expected values: GL coordinates count y from the bottom, so 40
    // becomes 320 - 40 = 280 and 20 becomes 300.
    lantern::test::useWindow(480, 320);
    CCNode* node = CCNode::create();
    node->addScriptEventListener(NODE_TOUCH_EVENT, recorder("keeps", "'name','mode','phase','x','y','prevX','prevY'", "true"));
    node->addScriptEventListener(NODE_TOUCH_EVENT, recorder("refuses", "'name'"));
    node->addScriptEventListener(NODE_TOUCH_CAPTURE_EVENT, recorder("capture", "'name','phase'", "false"));

    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, 10, 20);
    // The second call turns the earlier position into the previous one, which gives x 30 with
    // prevX 10.
    touch->setTouchInfo(0, 30, 40);
    // Both listeners hear "began", the newer one first. One of them answers true, but the nil from
    // the other is enough to make the result 0.
    EXPECT_EQ(0, engine->executeNodeTouchEvent(node, 0, touch, 1));
    // The listener that refused "began" is left out of this touch from now on, so only the other
    // one logs "moved" and the result is 1.
    EXPECT_EQ(1, engine->executeNodeTouchEvent(node, 1, touch, 1));
    // The last argument selects the phase: 1 reaches the NODE_TOUCH_EVENT listeners as
    // "targeting", 0 the capture listeners as "capturing". The refusal here makes the result 0,
    // yet the same listener still hears "ended" in the next call.
    EXPECT_EQ(0, engine->executeNodeTouchEvent(node, 0, touch, 0));
    EXPECT_EQ(1, engine->executeNodeTouchEvent(node, 2, touch, 0));  // capture refusal of "ended" counts not
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("refuses began|keeps began 1 targeting 30 280 10 300|keeps moved 1 targeting 30 280 10 300|"
              "capture began capturing|capture ended capturing",
              eval("table.concat(events, '|')"));
    touch->release();
}

TEST_F(CCLuaEngineTest, AllAtOnceTouchesCarryPointsKeyedByIdText)
{
    lantern::test::useWindow(480, 320);
    CCNode* node = CCNode::create();
    // The points are looked up by text keys such as '1'. The id inside a point is text too, so
    // comparing it with the number 1 gives false, which makes up the "stringfalse" in the log.
    node->addScriptEventListener(NODE_TOUCH_EVENT, ref(
        "function(e) local p = e.points events[#events + 1] = e.name .. ' ' .. e.mode .. ' ' .. e.phase .. ' ' .. "
        "type(p['1'].id) .. tostring(p['1'].id == 1) .. ' ' .. "
        "string.format('%.1f,%.1f %.1f,%.1f', p['0'].x, p['0'].y, p['1'].prevX, p['1'].prevY) end"));
    CCSet* touches = CCSet::create();
    CCTouch* a = new CCTouch();
    a->setTouchInfo(0, 5, 10);
    CCTouch* b = new CCTouch();
    b->setTouchInfo(1, 100, 100);
    // Touch 1 now has 100,100 as its previous point. In a window 320 high that reads 100,220, and
    // the y of 10 of the other touch reads 310.
    b->setTouchInfo(1, 110, 120);
    touches->addObject(a);
    touches->addObject(b);
    // The set keeps its own references, so the ones from new can be given up at once.
    a->release();
    b->release();
    EXPECT_EQ(1, engine->executeNodeTouchesEvent(node, 4, touches, 1));
    // 7 is no phase the engine has a name for. The listener is called all the same and reads
    // "unknown".
    EXPECT_EQ(1, engine->executeNodeTouchesEvent(node, 5, touches, 7));
    EXPECT_EQ(1, engine->executeNodeTouchesEvent(node, 1, touches, 0));  // capture: no kind-2 listener
    // Action 6 has no event: the answer is 0 and the log gains no entry.
    EXPECT_EQ(0, engine->executeNodeTouchesEvent(node, 6, touches, 1));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("added 0 targeting stringfalse 5.0,310.0 100.0,220.0|removed 0 unknown stringfalse 5.0,310.0 100.0,220.0",
              eval("table.concat(events, '|')"));
}

TEST_F(CCLuaEngineTest, KeypadAndAccelerometerTables)
{
    CCLayer* layer = CCLayer::create();
    layer->addScriptEventListener(KEYPAD_EVENT, recorder("key", "'name','key'"));
    // The x test passes only for a value that differs from the double 0.1 by less than 1e-7. A
    // single precision float fits: it holds 0.1 as about 0.1000000015. The other samples are whole
    // numbers and print exactly.
    layer->addScriptEventListener(ACCELERATE_EVENT, ref(
        "function(e) events[#events + 1] = e.name .. tostring(e.x ~= 0.1 and math.abs(e.x - 0.1) < 1e-7) .. "
        "' ' .. e.y .. ' ' .. e.z .. ' ' .. e.timestamp end"));
    EXPECT_EQ(0, engine->executeLayerKeypadEvent(layer, 1));
    EXPECT_EQ(0, engine->executeLayerKeypadEvent(layer, 2));
    // Key 3 is neither back nor menu and must call nobody. The answer is 0 for all three keys, so
    // only the log shows the difference.
    EXPECT_EQ(0, engine->executeLayerKeypadEvent(layer, 3));
    CCAcceleration sample;
    sample.x = 0.1;
    sample.y = -1;
    sample.z = 2;
    sample.timestamp = 3;
    EXPECT_EQ(0, engine->executeAccelerometerEvent(layer, &sample));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("key clicked back|key clicked menu|changedtrue -1 2 3", eval("table.concat(events, '|')"));
}

TEST_F(CCLuaEngineTest, HandlerEventsScheduleNamedAndArguments)
{
    const int h = ref("function(...) events[#events + 1] = table.concat({...}, ' ') return 7 end");
    EXPECT_EQ(7, engine->executeSchedule(h, 0.5f));
    // Handler 0 means no function: the answer is 0 and the log stays as it was.
    EXPECT_EQ(0, engine->executeSchedule(0, 0.5f));
    EXPECT_EQ(7, engine->executeEvent(h, "addImageAsync"));
    CCArray* args = CCArray::create();
    args->addObject(CCInteger::create(3));
    args->addObject(CCString::create("s"));
    // The array is spread into separate arguments, an integer and a string, which the function
    // joins to "3 s".
    EXPECT_EQ(7, engine->executeEventWithArgs(h, args));
    // A null array means no call at all; a call without arguments would have added an empty entry
    // to the log.
    EXPECT_EQ(0, engine->executeEventWithArgs(h, nullptr));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("0.5|addImageAsync|3 s", eval("table.concat(events, '|')"));

    // A released id: 0 and one log line.
    engine->removeScriptHandler(h);
    StdoutCapture capture;
    EXPECT_EQ(0, engine->executeSchedule(h, 1));
    EXPECT_NE(std::string::npos, capture.finish().find("function refid '" + std::to_string(h) + "' does not reference"));
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(CCLuaEngineTest, ScheduledScriptFunctionsGetTheElapsedTime)
{
    CCScheduler* scheduler = new CCScheduler();
    // An interval of 0 asks for a call on every update. The first 0.25 is missing from the result,
    // and 0.5 and 0.125 are exact in binary, so they print without rounding noise.
    scheduler->scheduleScriptFunc(ref("function(dt) events[#events + 1] = dt end"), 0, false);
    scheduler->update(0.25f);  // starts the timer
    scheduler->update(0.5f);
    scheduler->update(0.125f);
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("0.5,0.125", eval("table.concat(events, ',')"));
    scheduler->release();
}

TEST_F(CCLuaEngineTest, EachScriptObserverOfOneNameGetsItsOwnHandler)
{
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    CCNode* first = CCNode::create();
    CCNode* second = CCNode::create();
    center->registerScriptObserver(first, recorder("first", ""), "GAME_EVENT");
    center->registerScriptObserver(second, ref("function(name, obj) events[#events + 1] = 'second ' .. name .. ' ' .. tostring(obj) end"),
                                   "GAME_EVENT");
    // Both observers listen to one name and must each be called through their own handler. No
    // object is posted, so the second one prints nil for it.
    center->postNotification("GAME_EVENT");
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("first|second GAME_EVENT nil", eval("table.concat(events, '|')"));
    // Removal goes by target and name together, so each observer is taken out on its own.
    center->unregisterScriptObserver(first, "GAME_EVENT");
    center->unregisterScriptObserver(second, "GAME_EVENT");
    CCNotificationCenter::purgeNotificationCenter();
}

TEST_F(CCLuaEngineTest, ObjectsReleasedByTheEngineBecomeNullInLua)
{
    // This is the only reference. Pushing the object to Lua does not keep it alive, so the release
    // below destroys it while arr still refers to it.
    CCArray* object = new CCArray();
    object->init();
    stack->push([object](CCLuaPushScope& lua) { lua.pushCCObject(object, "CCArray"); });
    lua_setglobal(L, "arr");
    lua("arr.field = 1");
    object->release();
    EXPECT_EQ("true", eval("luab.isnull(arr)"));
    EXPECT_EQ("nil", eval("arr.field"));
    // A method call on the dead object must fail as a Lua error about self. The message stays on
    // top of the stack until it is read below.
    ASSERT_NE(0, luaL_dostring(L, "arr:addObject(arr)"));
    EXPECT_NE(std::string::npos, std::string(lua_tostring(L, -1)).find("invalid 'self'"));
    lua_settop(L, 0);
}

TEST_F(CCLuaEngineTest, AssertionsDuringAScriptCallRaiseLuaErrors)
{
    // The failed assertion happens inside a running Lua call, so it becomes a Lua error that pcall
    // catches, and its message lands in events[1].
    lua_register(L, "nativeAssert", [](lua_State*) {
        CCAssertOrReturn(false, "boom", 0);
        return 0;
    });
    lua("function probe() local ok, e = pcall(nativeAssert) events[1] = e end");
    EXPECT_EQ(0, engine->executeGlobalFunction("probe"));
    EXPECT_NE(std::string::npos, eval("events[1]").find("ASSERT FAILED ON LUA EXECUTE: boom"));
    // No script call is running here, so there is nowhere to raise a Lua error and the answer is
    // false.
    EXPECT_FALSE(engine->handleAssert("outside"));
}

TEST_F(CCLuaEngineTest, ANewEngineAfterTheOldOneIsDeleted)
{
    // This deletes the engine that SetUp installed, so defaultEngine has to build another instead
    // of handing back the old pointer.
    CCScriptEngineManager::purgeSharedManager();
    CCLuaEngine* fresh = CCLuaEngine::defaultEngine();
    EXPECT_NE(nullptr, fresh->getLuaStack());
    CCScriptEngineManager::sharedManager()->setScriptEngine(fresh);
    engine = fresh;
    // The old state went with its engine; TearDown needs this one to check the stack height.
    L = fresh->getLuaStack()->getLuaState();
    EXPECT_EQ(kScriptTypeLua, fresh->getScriptType());
}

TEST(CCLuaStartupTest, InstallsTheEngineSetsTheStartFileAndRunsIt)
{
    lantern::test::ScopedLogLevel debugLog;
    lantern::test::TempDir dir;
    // The double quote in the directory name is deliberate: a path pasted unescaped into Lua
    // source would end its string early and break the start.
    const std::string start = dir.write("g\"ame/scripts/main.lua",
                                        "print('main ' .. __LUA_STARTUP_FILE__)\nprint(package.path)\n");
    const std::string scripts = dir.path() + "/g\"ame/scripts";
    StdoutCapture capture;
    CCLuaRunStartScript(start.c_str());
    const std::string log = capture.finish();
    const std::string rule(48, '-');
    const size_t first = log.find(rule + "\n");
    ASSERT_NE(std::string::npos, first) << log;
    EXPECT_NE(std::string::npos, log.find("LOAD LUA FILE: " + start + "\n" ) ) << log;
    EXPECT_NE(std::string::npos, log.find("main " + start)) << log;
    // The search path names the script's own directory first and then its parent, here scripts
    // followed by g"ame.
    EXPECT_NE(std::string::npos, log.find(scripts + "/?.lua;" + dir.path() + "/g\"ame/?.lua")) << log;
    EXPECT_NE(nullptr, dynamic_cast<CCLuaEngine*>(ccScriptEngine()));
    // There is no fixture to tidy up, so the engine that the start installed is purged here.
    CCScriptEngineManager::purgeSharedManager();
    CCPoolManager::purgePoolManager();
}

}  // namespace

namespace {

using lantern::extension::CCTableView;
using lantern::extension::CCTableViewCell;

/** Hands every table request and event to the table's Lua handlers, as a script data source
 *  and delegate do. */
class LuaTableBridge : public lantern::extension::CCTableViewDataSource, public lantern::extension::CCTableViewDelegate
{
public:
    // Every override below ends here. What value points to depends on the kind: the index for size
    // and cell requests, the cell for touched and recycled, and null for the rest. results, when
    // given, gathers what the handler returned.
    int call(int kind, CCTableView* t, void* value, CCArray* results = nullptr)
    {
        return CCLuaEngine::defaultEngine()->executeTableViewEvent(kind, t, value, results);
    }
    CCSize tableCellSizeForIndex(CCTableView* t, unsigned int idx) override
    {
        CCArray* results = CCArray::create();
        call(CCTableView::kTableCellSizeForIndex, t, &idx, results);
        // A handler that returns 50, 80 fills the array as 80, 50, so the width sits at index 1.
        // Fewer than two values, as when no handler is registered, give a zero size.
        if (results->count() < 2)
            return CCSizeZero;
        // Last result first.
        return CCSize(static_cast<CCDouble*>(results->objectAtIndex(1))->getValue(),
                      static_cast<CCDouble*>(results->objectAtIndex(0))->getValue());
    }
    CCTableViewCell* tableCellAtIndex(CCTableView* t, unsigned int idx) override
    {
        CCArray* results = CCArray::create();
        call(CCTableView::kTableCellSizeAtIndex, t, &idx, results);
        // Lua is asked; the cell is made here (scripts get cells from their bindings).
        CCTableViewCell* cell = new CCTableViewCell();
        cell->autorelease();
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView* t) override
    {
        CCArray* results = CCArray::create();
        call(CCTableView::kNumberOfCellsInTableView, t, nullptr, results);
        // Lua numbers arrive as CCDouble objects. An empty array, as when no handler is
        // registered, counts as no cells.
        return results->count() ? static_cast<unsigned int>(static_cast<CCDouble*>(results->objectAtIndex(0))->getValue()) : 0;
    }
    // The cast down to a table holds only as long as this delegate is set on table views and not
    // on a plain scroll view.
    void scrollViewDidScroll(lantern::extension::CCScrollView* v) override
    {
        call(CCTableView::kTableViewScroll, static_cast<CCTableView*>(v), nullptr);
    }
    void scrollViewDidZoom(lantern::extension::CCScrollView* v) override
    {
        call(CCTableView::kTableViewZoom, static_cast<CCTableView*>(v), nullptr);
    }
    void tableCellTouched(CCTableView* t, CCTableViewCell* c) override { call(CCTableView::kTableCellTouched, t, c); }
    void tableCellWillRecycle(CCTableView* t, CCTableViewCell* c) override
    {
        call(CCTableView::kTableCellWillRecycle, t, c);
    }
};

// Every way the engine hands a listener its values builds them inside a protected call: no
// allocation of the state happens outside one (ScopedLuaAllocations fails the test), and with
// the memory gone a delivery fails as a logged Lua error, never the process; the next one is
// heard. Rows marked `table` build an event table, which cannot be made without memory.
TEST_F(CCLuaEngineTest, EveryDeliveryBuildsItsValuesInsideAProtectedCall)
{
    lantern::test::useWindow(480, 320);
    // Parsing a config calls a global function by name instead of a handler id, so this row is
    // counted through a global that raises the same counter.
    lua("heard = 0 function __onParseConfig() heard = heard + 1 end");
    // Each call gives a new id, so every owner below has a reference of its own to release.
    const auto listener = [this] { return ref("function() heard = heard + 1 end"); };
    // Evaluating runs a chunk and so allocates in the state, outside the deliveries under test.
    // Call this only while no ScopedLuaAllocations is in force.
    const auto heard = [this] { return std::stoi(eval("heard")); };
    CCNode* node = CCNode::create();
    CCLayer* layer = CCLayer::create();
    CCMenuItem* item = CCMenuItem::create();
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, 10, 20);
    CCSet* touches = CCSet::create();
    touches->addObject(touch);
    touch->release();
    CCCallFunc* call = CCCallFunc::create(listener());
    CCArray* args = CCArray::create();
    args->addObject(CCInteger::create(3));
    // Lua interns strings, so a text it already knows would need no new memory and would prove
    // less.
    args->addObject(CCString::create("a text the state has not seen"));
    LuaStudioEventListener* studio = LuaStudioEventListener::create();
    studio->setHandler(listener());
    CCScopedRef<LuaArmatureWrapper> armature(new LuaArmatureWrapper());
    armature->setHandler(listener());
    CCScopedRef<LuaActionTimelineWrapper> timeline(new LuaActionTimelineWrapper());
    timeline->setHandler(listener());
    CCAcceleration sample;
    sample.x = 0.5;
    sample.y = sample.z = sample.timestamp = 1;
    node->addScriptEventListener(NODE_EVENT, listener());
    node->addScriptEventListener(NODE_ENTER_FRAME_EVENT, listener());
    node->addScriptEventListener(NODE_TOUCH_EVENT, listener());
    layer->addScriptEventListener(NODE_TOUCH_EVENT, listener());
    layer->addScriptEventListener(KEYPAD_EVENT, listener());
    layer->addScriptEventListener(ACCELERATE_EVENT, listener());
    item->addScriptEventListener(MENU_ITEM_CLICKED_EVENT, listener());
    CCNotificationCenter::sharedNotificationCenter()->registerScriptObserver(node, listener(), "DELIVERY");
    const int handler = listener();
    LuaTableBridge bridge;
    CCTableView* table = CCTableView::create(&bridge, CCSize(100, 200));
    // Only the two kinds that the rows fire get handlers. The rows call the bridge directly, so
    // the table needs no delegate.
    table->registerScriptHandler(listener(), CCTableView::kTableViewScroll);
    table->registerScriptHandler(listener(), CCTableView::kNumberOfCellsInTableView);

    // Each row is delivered three times: with memory, without it, and with memory again. The
    // lambdas refer to the locals above, so they are good only within this test.
    const struct
    {
        const char* name;
        bool table;
        std::function<void()> deliver;
    } rows[] = {
        {"node event", true, [&] { engine->executeNodeEvent(node, 0); }},
        {"enter frame", false, [&] { engine->executeNodeEnterFrameEvent(node, 0.5f); }},
        {"one touch", true, [&] { engine->executeNodeTouchEvent(node, 0, touch, 1); }},
        {"all touches", true, [&] { engine->executeNodeTouchesEvent(layer, 0, touches, 1); }},
        {"keypad", true, [&] { engine->executeLayerKeypadEvent(layer, kTypeBackClicked); }},
        {"accelerometer", true, [&] { engine->executeAccelerometerEvent(layer, &sample); }},
        {"menu item", false, [&] { item->activate(); }},
        {"notification", false,
         [&] { CCNotificationCenter::sharedNotificationCenter()->postNotification("DELIVERY", node); }},
        {"call function", false, [&] { engine->executeCallFuncActionEvent(call, node); }},
        {"schedule", false, [&] { engine->executeSchedule(handler, 0.5f); }},
        {"event", false, [&] { engine->executeEvent(handler, "a name the state has not seen", layer, "CCLayer"); }},
        {"event with arguments", false, [&] { engine->executeEventWithArgs(handler, args); }},
        {"parse config", false, [&] { engine->parseConfig(CCScriptEngineProtocol::STUDIO, "config text"); }},
        {"studio event", false, [&] { studio->eventCallbackFunc(layer, 2); }},
        {"armature movement", false, [&] { armature->movementEventCallback(nullptr, 1, "a movement"); }},
        {"armature frame", false, [&] { armature->frameEventCallback(nullptr, "an event", 1, 2); }},
        {"timeline frame", false, [&] { timeline->frameEventCallback(nullptr); }},
        {"table view", false, [&] { bridge.call(CCTableView::kTableViewScroll, table, nullptr); }},
        {"table view answers", false,
         [&] { bridge.call(CCTableView::kNumberOfCellsInTableView, table, nullptr, CCArray::create()); }},
    };
    for (const auto& row : rows)
    {
        const int before = heard();
        {
            ScopedLuaAllocations watch(stack);
            row.deliver();
        }
        // With memory at hand each delivery is heard exactly once. The test stops here otherwise,
        // because the counts below build on it.
        ASSERT_EQ(before + 1, heard()) << row.name;

        std::string log;
        {
            ScopedLuaAllocations watch(stack);
            // From here to the end of the block the state gets no new memory. The log is copied
            // out inside the block and examined after it, when evaluating Lua works again.
            watch.setFailing(true);
            StdoutCapture capture;
            row.deliver();
            log = capture.finish();
        }
        const bool failed = log.find("[LUA ERROR] not enough memory") != std::string::npos;
        // A table row must log the error and leave the count at before + 1. The others may get by
        // on memory the state already holds and reach before + 2; what may not happen is a lost
        // call without a log line.
        if (row.table)
            EXPECT_TRUE(failed && heard() == before + 1) << row.name << ": " << log;
        else
            EXPECT_TRUE(failed || heard() == before + 2) << row.name << ": " << log;
        EXPECT_EQ(0, lua_gettop(L)) << row.name;

        // Counted afresh, because the starved delivery may or may not have been heard.
        const int after = heard();
        {
            ScopedLuaAllocations watch(stack);
            row.deliver();
        }
        EXPECT_EQ(after + 1, heard()) << row.name << ": the game goes on";
    }
    // The notification center is a singleton and not part of the fixture, so the test takes its
    // observer back itself.
    CCNotificationCenter::sharedNotificationCenter()->unregisterScriptObserver(node, "DELIVERY");
}

}  // namespace

TEST_F(CCLuaEngineTest, TableViewEventsCallTheTablesLuaHandlersById)
{
    lantern::test::useWindow(480, 320);
    lua("cells = {} made = 0 scrolls = 0 recycled = 0 touched = nil");
    LuaTableBridge bridge;
    CCTableView* table = CCTableView::create(&bridge, CCSize(100, 200));
    table->retain();
    table->setDelegate(&bridge);
    // Until this handler is registered the bridge reports 0 cells, so the handlers go in before
    // reloadData asks for the count, the sizes and the cells.
    table->registerScriptHandler(ref("function(t) return 3 end"), CCTableView::kNumberOfCellsInTableView);
    table->registerScriptHandler(ref("function(t, i) return 50, 80 + i end"), CCTableView::kTableCellSizeForIndex);
    // Joins the requested indices in order, so "012" shows that each cell was asked for once, from
    // the first to the last.
    table->registerScriptHandler(ref("function(t, i) made = made + 1 asked = (asked or '') .. i end"),
                                 CCTableView::kTableCellSizeAtIndex);
    table->registerScriptHandler(ref("function(t) scrolls = scrolls + 1 end"), CCTableView::kTableViewScroll);
    table->registerScriptHandler(ref("function(t, c) recycled = recycled + 1 end"), CCTableView::kTableCellWillRecycle);
    table->registerScriptHandler(ref("function(t, c) touched = c end"),
                                 CCTableView::kTableCellTouched);
    table->reloadData();
    // Sizes 80, 81 and 82 make 243 of content; the top 200 show cells 0 to 2.
    EXPECT_FLOAT_EQ(243, table->getContainer()->getContentSize().height);
    // The content is as wide as the view, 100, and not the 50 that the size handler gives for a
    // cell.
    EXPECT_FLOAT_EQ(100, table->getContainer()->getContentSize().width);
    EXPECT_EQ("3", eval("made"));
    EXPECT_EQ("012", eval("asked"));
    // Reloading must report at least one scroll; the exact number is left open.
    EXPECT_NE("0", eval("scrolls"));
    ASSERT_NE(nullptr, table->cellAtIndex(2));
    // Fired straight through the delegate, with no touch involved.
    bridge.tableCellTouched(table, table->cellAtIndex(2));
    lua_getglobal(L, "touched");
    // Unwrapping the Lua value gives back the same cell pointer, so the handler got the cell
    // itself.
    EXPECT_EQ(table->cellAtIndex(2), luab_tousertype(L, -1, nullptr));
    lua_settop(L, 0);
    // A kind with no handler, an unknown kind and no table call nothing.
    EXPECT_EQ(0, bridge.call(CCTableView::kTableCellHighLight, table, table->cellAtIndex(2)));
    EXPECT_EQ(0, bridge.call(9, table, nullptr));
    EXPECT_EQ(0, bridge.call(CCTableView::kTableViewScroll, nullptr, nullptr));
    table->release();
}
