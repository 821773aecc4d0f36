/*
 * Checks CCControl by what its listeners hear. Target actions and script handlers write into one
 * shared log; a test sends event masks, then take() hands over that log and empties it, so a
 * comparison covers just what happened since the last take(). Handler releases are read from the
 * recorded engine calls instead. The fixture's control is held by the scene and the autorelease
 * pool, so a test that wants it destroyed detaches it and then runs frame(). The last test uses a
 * real Lua engine, which it sets up and purges itself.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "bindings/luab_Lantern.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/luab_fix.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

class ControlTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        control = CCControl::create();
        control->setContentSize(CCSize(100, 40));
        control->setPosition(CCPoint(50, 60));
        scene->addChild(control);
    }
    // Counts how often the engine was told to drop this handler id. The recorded calls add up over
    // the whole test, so a double release would show as 2.
    int released(int id)
    {
        int n = 0;
        for (const auto& c : engine->callsNamed("removeScriptHandler"))
            n += c.handler == id;
        return n;
    }
    // Not retained here: once the scene and the pool have let go, the pointer dangles and a test
    // must not use it again.
    CCControl* control = nullptr;
};

TEST_F(ControlTest, SeveralBitsDispatchLowestFirstActionsBeforeHandler)
{
    control->addTargetWithActionForControlEvents(&target, cccontrol_selector(ActionLog::first),
                                                 CCControlEventTouchDown | CCControlEventTouchUpInside);
    control->addTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::second),
                                                CCControlEventTouchUpInside);
    control->addHandleOfControlEvent(11, CCControlEventTouchDown);
    control->addHandleOfControlEvent(12, CCControlEventTouchUpInside);
    // A handler is filed under the mask as given, here the single key 33. Dispatch looks up one
    // bit at a time, 1 and then 32, so id 99 is not called.
    control->addHandleOfControlEvent(99, CCControlEventTouchDown | CCControlEventTouchUpInside);

    // The order of the operands does not matter: bits go out from the lowest, 1 before 32. Bits
    // 512 and 1024 add nothing to the log.
    control->sendActionsForControlEvents(CCControlEventTouchUpInside | CCControlEventTouchDown | 512 | 1024);
    EXPECT_EQ(take(), (Log{"first:1", "script:11", "first:32", "second:32", "script:12"}));

    control->sendActionsForControlEvents(0);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(engine->count("executeEvent"), 2);
    // The handler event name is empty and the source is the control.
    EXPECT_EQ(engine->callsNamed("executeEvent")[0].object, control);
}

TEST_F(ControlTest, AMaskRegistersOneInvocationPerBitCarryingItsOwnBit)
{
    control->addTargetWithActionForControlEvents(&target, cccontrol_selector(ActionLog::first),
                                                 CCControlEventTouchDragInside | CCControlEventTouchDragExit |
                                                     CCControlEventValueChanged);
    // 0x1ff covers the nine bits from 1 to 256, yet three entries come out, since the action was
    // registered for 2, 16 and 256. Each entry carries its own bit, not the mask that was sent.
    control->sendActionsForControlEvents(0x1ff);
    EXPECT_EQ(take(), (Log{"first:2", "first:16", "first:256"}));
    // The same pair twice gives two invocations.
    control->addTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::first), 2);
    control->sendActionsForControlEvents(2);
    EXPECT_EQ(take(), (Log{"first:2", "first:2"}));
}

TEST_F(ControlTest, RemovalMatchesTargetActionOrBoth)
{
    ActionLog other;
    other.log = &log;
    struct Case
    {
        const char* name;
        CCObject* target;
        SEL_CCControlHandler action;
        Log left;
    };
    // A null target or action matches anything. Starting from first, second, third, first, the
    // case "target only" strikes the three entries that belong to target and leaves second:1,
    // which belongs to other.
    const Case cases[] = {
        {"both null empties", nullptr, nullptr, {}},
        {"target only", &target, nullptr, {"second:1"}},
        {"action only", nullptr, cccontrol_selector(ActionLog::first), {"second:1", "third:1"}},
        {"pair", &target, cccontrol_selector(ActionLog::first), {"second:1", "third:1"}},
        {"unknown pair", &other, cccontrol_selector(ActionLog::third), {"first:1", "second:1", "third:1", "first:1"}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CCControl* c = CCControl::create();
        c->addTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::first), 1);
        c->addTargetWithActionForControlEvent(&other, cccontrol_selector(ActionLog::second), 1);
        c->addTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::third), 1);
        c->addTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::first), 1);
        c->removeTargetWithActionForControlEvents(k.target, k.action, 1 | 4);
        c->sendActionsForControlEvents(1);
        EXPECT_EQ(take(), k.left);
    }
}

TEST_F(ControlTest, AnActionRemovingInvocationsOrTheControlMidDispatchIsSafe)
{
    control->addTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::first), 1);
    control->addTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::second), 1);
    control->addTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::third), 1);
    control->addHandleOfControlEvent(7, 1);
    // The first action removes itself and the third; the third is skipped, the handler runs.
    target.hook = [this](const std::string& name, unsigned int) {
        if (name == "first")
        {
            control->removeTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::first), 1);
            control->removeTargetWithActionForControlEvent(&target, cccontrol_selector(ActionLog::third), 1);
        }
    };
    // The list shrinks while it is being walked: the running invocation goes away, and so does one
    // still waiting. second:1 in the log shows that the walk does not stumble over the gap.
    control->sendActionsForControlEvents(1);
    EXPECT_EQ(take(), (Log{"first:1", "second:1", "script:7"}));
    control->sendActionsForControlEvents(1);
    EXPECT_EQ(take(), (Log{"second:1", "script:7"}));

    // An action that drops the last owner of the control: the dispatch ends on a live control.
    target.hook = [this](const std::string&, unsigned int) {
        control->removeAllChildren();
        control->removeFromParent();
        // Null for both target and action strikes the invocations of all nine bits, the running
        // one included. Script handlers are kept apart from them, which is why script:7 is still
        // logged.
        control->removeTargetWithActionForControlEvents(nullptr, nullptr, 0x1ff);
    };
    control->sendActionsForControlEvents(1);
    EXPECT_EQ(take(), (Log{"second:1", "script:7"}));
    frame();  // the autorelease pool lets go: the control dies
    EXPECT_EQ(released(7), 1);
}

// A Lua error is a C++ exception: one unwinding out of the handler leaves the control no extra
// reference, so it ends once the scene lets go.
TEST_F(ControlTest, AnErrorUnwindingOutOfTheHandlerLeavesTheControlItsReferences)
{
    control->addHandleOfControlEvent(7, 1);
    // Taken as a baseline rather than written as a fixed number, since the scene and the
    // autorelease pool both hold references at this point.
    const unsigned int held = control->retainCount();
    // This replaces the fixture's own callback, so script calls are not logged in this test.
    engine->onCall = [](const RecordingScriptEngine::Call& c) {
        if (c.name == "executeEvent")
            throw std::runtime_error("a Lua error");
    };
    EXPECT_THROW(control->sendActionsForControlEvents(1), std::runtime_error);
    engine->onCall = nullptr;
    EXPECT_EQ(control->retainCount(), held);
    CCWeakRef<CCControl> weak(control);
    control->removeFromParent();
    frame();
    EXPECT_FALSE(weak);
}

TEST_F(ControlTest, HandlerIdsAreKeptPerKeyAndReleasedWhenReplacedRemovedOrTheControlDies)
{
    EXPECT_EQ(control->getHandleOfControlEvent(1), -1);
    control->addHandleOfControlEvent(5, 1);
    control->addHandleOfControlEvent(5, 1);  // the same id again: kept, not released
    EXPECT_EQ(released(5), 0);
    control->addHandleOfControlEvent(6, 1);
    EXPECT_EQ(control->getHandleOfControlEvent(1), 6);
    EXPECT_EQ(released(5), 1);
    control->removeHandleOfControlEvent(1);
    EXPECT_EQ(control->getHandleOfControlEvent(1), -1);
    EXPECT_EQ(released(6), 1);
    control->removeHandleOfControlEvent(1);
    EXPECT_EQ(released(6), 1);

    control->addHandleOfControlEvent(8, 2);
    // 33 is 1 | 32, kept as one key of its own; it has to be released with the control just like
    // the single-bit key 2.
    control->addHandleOfControlEvent(9, 33);
    control->removeFromParent();
    frame();
    EXPECT_EQ(released(8), 1);
    EXPECT_EQ(released(9), 1);
}

TEST_F(ControlTest, StatesFollowTheEnabledFlag)
{
    EXPECT_EQ(control->getState(), CCControlStateNormal);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isSelected());
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_TRUE(control->isCascadeColorEnabled());
    EXPECT_TRUE(control->isCascadeOpacityEnabled());
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), CCControlStateDisabled);
    control->setHighlighted(true);
    control->setSelected(true);
    EXPECT_EQ(control->getState(), CCControlStateDisabled);
    // Enabling leads to Normal, although highlighted and selected were both set to true while the
    // control was disabled.
    control->setEnabled(true);
    EXPECT_EQ(control->getState(), CCControlStateNormal);
}

TEST_F(ControlTest, TouchQueriesUseTheParentSpaceWithEdgesIncluded)
{
    CCNode* parent = CCNode::create();
    parent->setPosition(CCPoint(100, 100));
    scene->addChild(parent);
    control->removeFromParent();
    control = CCControl::create();
    control->setContentSize(CCSize(100, 40));
    control->setPosition(CCPoint(50, 60));  // anchor (0, 0): the box is (150..250, 160..200)
    parent->addChild(control);

    struct Case { float x, y; bool inside; };
    const Case cases[] = {{150, 160, true}, {250, 200, true}, {200, 180, true}, {149.5f, 180, false}, {200, 200.5f, false}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        EXPECT_EQ(control->isTouchInside(finger(k.x, k.y)), k.inside);
    }
    // The result is in the control's own space: (160, 170) less the box corner (150, 160) gives
    // (10, 10).
    const CCPoint local = control->getTouchLocation(finger(160, 170));
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, 10);

    EXPECT_TRUE(control->hasVisibleParents());
    // The control's own flag does not count here, just those of its ancestors.
    control->setVisible(false);
    EXPECT_TRUE(control->hasVisibleParents());
    // The scene is the grandparent, so the check has to climb past the direct parent.
    scene->setVisible(false);
    EXPECT_FALSE(control->hasVisibleParents());
    scene->setVisible(true);
    EXPECT_TRUE(CCControl::create()->hasVisibleParents());
}

// Script handlers held by the Lua engine get the empty event name and the control, typed by its
// Lua class, and the function is released from the engine's registry when the control dies.
TEST(ControlLuaTest, LuaHandlersHearTheControlAndAreReleasedWithIt)
{
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    lua_State* L = engine->getLuaStack()->getLuaState();
    // A missing metatable means the bindings are not open in this Lua state yet. The default
    // engine is shared, so they are opened just when needed.
    luaL_getmetatable(L, "CCObject");
    if (lua_isnil(L, -1))
        luab_Lantern_open(L);
    lua_settop(L, 0);
    // The chunk returns the handler itself and so leaves it on the stack for the call that
    // follows. The brackets make an empty event name visible in the result.
    ASSERT_EQ(0, luaL_dostring(L, "heard = {} return function(name, source) "
                                  "heard[#heard + 1] = '[' .. name .. ']' .. luab.type(source) end"));
    const int id = luabfix_ref_function(L, -1, 0);
    lua_settop(L, 0);

    // Made with new, so the test owns the one reference and release() below destroys the control
    // at once, with no pool to drain.
    CCControl* control = new CCControl();
    ASSERT_TRUE(control->init());
    control->addHandleOfControlEvent(id, CCControlEventValueChanged);
    control->sendActionsForControlEvents(CCControlEventValueChanged);
    ASSERT_EQ(0, luaL_dostring(L, "return table.concat(heard, ',')"));
    EXPECT_STREQ(lua_tostring(L, -1), "[]CCControl");
    lua_settop(L, 0);

    control->release();
    lua_getfield(L, LUA_REGISTRYINDEX, LUABFIX_REFID_FUNCTION_MAPPING);
    lua_rawgeti(L, -1, id);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
    // No fixture tears down after a plain TEST, so the shared manager and pool are purged by hand,
    // after the last look at the Lua state.
    CCScriptEngineManager::purgeSharedManager();
    CCPoolManager::purgePoolManager();
}

}  // namespace
