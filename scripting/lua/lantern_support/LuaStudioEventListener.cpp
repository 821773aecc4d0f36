/*
 * Passes the events of a widget to one Lua function, held as a handler id where 0 means none. It
 * also provides the two helpers that reach the running script engine, one to get its Lua stack and
 * one to give a handler id back. An event without a handler or a Lua stack is dropped.
 */
#include "scripting/lua/lantern_support/LuaStudioEventListener.h"

#include <new>

#include "cocoa/CCObjectHold.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"

NS_CC_BEGIN

CCLuaStack* luaStudioStack()
{
    // The cast gives null both when no engine runs and when the running one is not a CCLuaEngine.
    CCLuaEngine* engine = dynamic_cast<CCLuaEngine*>(CCScriptEngineManager::sharedManager()->getScriptEngine());
    return engine ? engine->getLuaStack() : nullptr;
}

void luaStudioReleaseHandler(int handler)
{
    if (handler == 0)
        return;
    // Without an engine there is nothing to give the id back to.
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine())
        engine->removeScriptHandler(handler);
}

LuaStudioEventListener* LuaStudioEventListener::create()
{
    LuaStudioEventListener* listener = new (std::nothrow) LuaStudioEventListener();
    if (listener)
        listener->autorelease();
    return listener;
}

LuaStudioEventListener::LuaStudioEventListener() : m_handler(0) {}

LuaStudioEventListener::~LuaStudioEventListener()
{
    luaStudioReleaseHandler(m_handler);
}

void LuaStudioEventListener::setHandler(int handler)
{
    // Releasing the id being set again would leave the listener with a dead handler.
    if (handler != m_handler)
        luaStudioReleaseHandler(m_handler);
    m_handler = handler;
}

void LuaStudioEventListener::eventCallbackFunc(CCObject* sender, int eventType)
{
    if (m_handler == 0)
        return;
    CCLuaStack* stack = luaStudioStack();
    if (!stack)
        return;
    // The handler may free the sender, or replace this listener.
    CCObjectHold holdSender(sender);
    CCObjectHold holdSelf(this);
    stack->callHandler(m_handler, [&](CCLuaPushScope& lua) {
        lua.pushCCObject(sender, "CCObject");
        lua.pushInt(eventType);
    });
}

NS_CC_END
