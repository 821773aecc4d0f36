/*
 * Drives the account controller end to end, with Lua scripts at one end and a host store at the
 * other. A script registers a listener through the bridge, the test fires store events such as
 * login, log-off and close, and the listener appends what it hears to a Lua global that the test
 * reads back. The bridge state, the class registry, the settings and the store are shared across
 * the process, so the fixture sets them up and clears them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/HostStoreKit.h"
#include "platform/linux/NativeClassRegistry.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaBridge.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "sources/AppControllerAccount.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "support/ScopedLuaAllocations.h"

namespace lantern {
namespace test {

class AppControllerAccountTest : public ::testing::Test
{
protected:
    // Order matters: the engine supplies the stack, the stack supplies the Lua state the bridge
    // uses, and the store settings are in place before the store is set up with the controller.
    void SetUp() override
    {
        CCLuaEngine* engine = CCLuaEngine::defaultEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        stack = engine->getLuaStack();
        CCLuaBridge::s_luaState = stack->getLuaState();
        AppControllerAccount::registerClassMethods();
        host::HostSettings::shared().set("store.token", "secret-token-42");
        host::HostSettings::shared().set("store.app_key", "0123456789abcdef0123456789abcdef");
        HostStoreKit::shared().setUp(&controller);
    }

    void TearDown() override
    {
        // A table without a listener entry drops the registered handler. This has to run first,
        // while the class is still registered and the Lua state still exists.
        run("CCLuaObjcBridge.callStaticMethod('AppController', 'registerScriptHandler', {other = 0})");
        NativeClassRegistry::shared().removeClass("AppController");
        HostStoreKit::shared().reset();
        host::HostSettings::shared().reset();
        CCScriptEngineManager::purgeSharedManager();
        CCPoolManager::purgePoolManager();
    }

    int run(const std::string& code) { return stack->executeString(code.c_str()); }
    // Yields an empty string when the global is neither a string nor a number, and pops the value
    // so the Lua stack stays balanced.
    std::string global(const char* name)
    {
        lua_State* L = stack->getLuaState();
        lua_getglobal(L, name);
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return value;
    }

    AppControllerAccount controller;
    CCLuaStack* stack = nullptr;
};

TEST_F(AppControllerAccountTest, ListenerHearsLoginLogOffAndCloseInOrder)
{
    lantern::test::ScopedLogLevel debugLog;
    HostStoreKit::shared().logOff();  // no listener yet: dropped
    // The sid is appended only when the event carries one, so a login adds "login=" plus the token
    // while a log-off adds just "logOff;".
    run(R"(
        events = ""
        CCLuaObjcBridge.callStaticMethod("AppController", "registerScriptHandler", {listener = function(e)
            events = events .. e.type .. (e.sid and ("=" .. e.sid) or "") .. ";"
        end})
    )");
    StdoutCapture capture;
    HostStoreKit::shared().start();
    HostStoreKit::shared().logOff();
    HostStoreKit::shared().closeCenter();
    const std::string log = capture.finish();
    EXPECT_EQ("login=secret-token-42;logOff;close;", global("events"));
    EXPECT_EQ(1, HostStoreKit::shared().lastLoginAnswer());
    EXPECT_NE(std::string::npos, log.find("注销回调")) << log;
    EXPECT_NE(std::string::npos, log.find("------------回到游戏")) << log;
    // Neither the session token nor the application key is logged.
    EXPECT_EQ(std::string::npos, log.find("secret-token-42")) << log;
    // Searching for the first 16 of the key's 32 characters also catches a key that was printed
    // only in part.
    EXPECT_EQ(std::string::npos, log.find("0123456789abcdef")) << log;
    EXPECT_EQ("0123456789abcdef0123456789abcdef", HostStoreKit::shared().applicationKey());
}

// Out of memory, the account event fails its delivery, logged, never the process; the next one
// is heard.
TEST_F(AppControllerAccountTest, AnEventThatCannotBeBuiltIsLoggedAndTheNextIsHeard)
{
    run(R"(
        events = ""
        CCLuaObjcBridge.callStaticMethod("AppController", "registerScriptHandler", {listener = function(e)
            events = events .. e.type .. ";"
        end})
    )");
    StdoutCapture capture;
    {
        lantern::test::ScopedLuaAllocations memory(stack);
        // Allocation fails for the log-off alone. It is restored before the close event, so the
        // expected text is exactly "close;".
        memory.setFailing(true);
        HostStoreKit::shared().logOff();
        memory.setFailing(false);
        HostStoreKit::shared().closeCenter();
    }
    const std::string log = capture.finish();
    EXPECT_NE(std::string::npos, log.find("[LUA ERROR] not enough memory")) << log;
    EXPECT_EQ("close;", global("events"));
}

TEST_F(AppControllerAccountTest, ReRegisteringReleasesThePreviousListenerOnce)
{
    run("first = function() end second = function() end "
        "CCLuaObjcBridge.callStaticMethod('AppController', 'registerScriptHandler', {listener = first})");
    const int firstId = AppControllerAccount::scriptHandlerId();
    ASSERT_NE(0, firstId);
    run("CCLuaObjcBridge.callStaticMethod('AppController', 'registerScriptHandler', {listener = second})");
    EXPECT_NE(firstId, AppControllerAccount::scriptHandlerId());
    StdoutCapture capture;
    // Releasing the first id by hand must find nothing left, which shows that registering the
    // second listener already gave up that reference.
    EXPECT_EQ(0, CCLuaBridge::releaseLuaFunctionById(firstId));
    EXPECT_NE(std::string::npos, capture.finish().find("not found"));

    run("CCLuaObjcBridge.callStaticMethod('AppController', 'registerScriptHandler', {other = 0})");
    EXPECT_EQ(0, AppControllerAccount::scriptHandlerId());
}

// The listener raises an error during login, yet the store must still receive the answer 1.
TEST_F(AppControllerAccountTest, LoginIsAnsweredYesEvenWhenTheListenerFails)
{
    run("CCLuaObjcBridge.callStaticMethod('AppController', 'registerScriptHandler', "
        "{listener = function() error('broken') end})");
    StdoutCapture capture;
    HostStoreKit::shared().start();
    capture.finish();
    EXPECT_EQ(1, HostStoreKit::shared().lastLoginAnswer());
}

}  // namespace test
}  // namespace lantern
