#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUASTUDIOEVENTLISTENER_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUASTUDIOEVENTLISTENER_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCLuaStack;

/** The Lua stack of the running Lua engine; null when none runs. */
CCLuaStack* luaStudioStack();

/** Releases a handler id of the running Lua engine; 0 is ignored. */
void luaStudioReleaseHandler(int handler);

/**
 * Forwards a Studio widget's events (sender, event type) to a Lua handler. The widget keeps it
 * in its script-object dictionary; the handler id is released when replaced or destroyed.
 */
class LuaStudioEventListener : public CCObject
{
public:
    /** A new autoreleased listener; null when it cannot be made. */
    static LuaStudioEventListener* create();

    LuaStudioEventListener();
    virtual ~LuaStudioEventListener();

    void setHandler(int handler);
    int getHandler() const { return m_handler; }

    void eventCallbackFunc(CCObject* sender, int eventType);

private:
    int m_handler;
};

NS_CC_END

#endif
