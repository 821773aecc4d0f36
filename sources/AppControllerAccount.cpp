/*
 * Lets a script register one listener function and sends it account events as Lua tables. The
 * registered class methods store the function's id, and the login, log-off and close callbacks go
 * through callListener, which builds the table and runs the function. The id is static, so every
 * instance shares it, and 0 means that no listener is set.
 */
#include "sources/AppControllerAccount.h"

#include "platform/CCCommon.h"
#include "platform/linux/NativeClassRegistry.h"
#include "scripting/lua/lantern_support/CCLuaBridge.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/CCLuaValue.h"

using namespace lantern;

int AppControllerAccount::scriptHandlerId_ = 0;

void AppControllerAccount::registerClassMethods()
{
    NativeClassRegistry& registry = NativeClassRegistry::shared();
    registry.registerMethod("AppController", "registerScriptHandler:", "v", [](const NativeValue::Array& a) {
        registerScriptHandler(a.empty() ? NativeValue() : a[0]);
        return NativeValue();
    });
    registry.registerMethod("AppController", "login", "v", [](const NativeValue::Array&) {
        login();
        return NativeValue();
    });
}

void AppControllerAccount::registerScriptHandler(const NativeValue& args)
{
    if (scriptHandlerId_)
    {
        // The id holds a reference to the old function, which is given up before the new id
        // replaces it.
        CCLuaBridge::releaseLuaFunctionById(scriptHandlerId_);
        scriptHandlerId_ = 0;
    }
    scriptHandlerId_ = args["listener"].asInt();
}

void AppControllerAccount::login()
{
}

void AppControllerAccount::kestroDylibLoadSucceedCallBack()
{
    HostStoreKit::shared().login();
}

void AppControllerAccount::kestroLoginSuccessCallBack(const std::string& token,
                                                      const std::function<void(bool)>& completion)
{
    // The script hears of the login before the kit gets its completion.
    callListener("login", token);
    if (completion)
        completion(true);
}

void AppControllerAccount::kestroLogOffCallBack()
{
    CCLogDebug("注销回调");
    callListener("logOff");
}

void AppControllerAccount::kestroCenterDidCloseCallBack()
{
    CCLogDebug("------------回到游戏");
    callListener("close");
}

void AppControllerAccount::callListener(const std::string& type, const std::string& sid)
{
    // Events that come before a listener is registered are dropped, not kept for later.
    if (!scriptHandlerId_)
        return;
    CCLuaStack* stack = CCLuaBridge::getStack();
    if (!stack)
        return;
    CCLuaValueDict event;
    event["type"] = CCLuaValue::stringValue(type);
    if (type == "login")
        event["sid"] = CCLuaValue::stringValue(sid);
    // The function and its event, built together.
    if (stack->push([&event](CCLuaPushScope& lua) {
            // If the id no longer yields a function, the table is not pushed either, the count
            // stays below 2 and nothing is run.
            if (CCLuaBridge::pushLuaFunctionById(scriptHandlerId_) != 0)
                lua.pushCCLuaValueDict(event);
        }) == 2)
    {
        stack->executeFunction(1);
    }
}
