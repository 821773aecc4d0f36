/*
 * Passes timeline frame events to one Lua handler, which this object owns and releases on
 * replacement or destruction; zero means no handler.
 */
#include "scripting/lua/lantern_support/LuaActionTimelineWrapper.h"

#include "cocoa/CCObjectHold.h"
#include "extensions/Studio/ActionTimeline/CCFrame.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/LuaStudioEventListener.h"

NS_CC_BEGIN

LuaActionTimelineWrapper::LuaActionTimelineWrapper() : m_handler(0) {}

LuaActionTimelineWrapper::~LuaActionTimelineWrapper()
{
    luaStudioReleaseHandler(m_handler);
}

void LuaActionTimelineWrapper::setHandler(int handler)
{
    // Setting the same handler again must not release it, as it stays in use.
    if (handler != m_handler)
        luaStudioReleaseHandler(m_handler);
    m_handler = handler;
}

void LuaActionTimelineWrapper::frameEventCallback(studio::timeline::Frame* frame)
{
    CCLuaStack* stack = m_handler ? luaStudioStack() : nullptr;
    if (!stack)
        return;
    // Held across the call because the script may drop other references to the frame.
    CCObjectHold holdFrame(frame);
    stack->callHandler(m_handler, [frame](CCLuaPushScope& lua) { lua.pushCCObject(frame, "Frame"); });
}

NS_CC_END
