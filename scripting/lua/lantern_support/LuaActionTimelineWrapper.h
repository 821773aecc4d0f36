#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAACTIONTIMELINEWRAPPER_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAACTIONTIMELINEWRAPPER_H

#include "cocoa/CCObject.h"

namespace studio {
namespace timeline {
class Frame;
}  // namespace timeline
}  // namespace studio

NS_CC_BEGIN

/** Forwards an action timeline's frame events to a Lua handler, released when replaced or destroyed. */
class LuaActionTimelineWrapper : public CCObject
{
public:
    LuaActionTimelineWrapper();
    virtual ~LuaActionTimelineWrapper();

    void setHandler(int handler);
    int getHandler() const { return m_handler; }

    void frameEventCallback(studio::timeline::Frame* frame);

private:
    int m_handler;
};

NS_CC_END

#endif
