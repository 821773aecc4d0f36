#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUAPUSHSCOPE_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUAPUSHSCOPE_H

#include "lua.hpp"

#include "platform/CCPlatformMacros.h"
#include "scripting/lua/lantern_support/CCLuaValue.h"

NS_CC_BEGIN

class CCLuaStack;
class CCObject;

/**
 * The pushes of values the engine gives a script. Only CCLuaStack::push makes one, inside a
 * protected call: a value that cannot be allocated fails that build ("not enough memory",
 * logged), never the process. Stack positions are those of the build's own frame, empty at its
 * start; what is on it at the end is what the build pushed.
 */
class CCLuaPushScope
{
public:
    lua_State* state() const { return m_state; }

    int gettop() const { return lua_gettop(m_state); }

    void pushInt(int intValue);
    void pushFloat(float floatValue);
    void pushBoolean(bool boolValue);
    void pushString(const char* stringValue);
    /** Exactly length bytes, zero bytes included (nil for a null text or a negative length). */
    void pushString(const char* stringValue, int length);
    void pushNil();
    /** The object's one userdata (nil for null), typed by its most derived class. */
    void pushCCObject(CCObject* objectValue, const char* typeName);
    /** One value, or a new table for a dictionary or an array (nil when the Lua stack has no
     *  room left for a deeper level). */
    void pushCCLuaValue(const CCLuaValue& value);
    void pushCCLuaValueDict(const CCLuaValueDict& dict);
    void pushCCLuaValueArray(const CCLuaValueArray& array);

private:
    explicit CCLuaPushScope(lua_State* L) : m_state(L) {}
    CCLuaPushScope(const CCLuaPushScope&) = delete;
    CCLuaPushScope& operator=(const CCLuaPushScope&) = delete;
    friend class CCLuaStack;

    lua_State* m_state;
};

NS_CC_END

#endif
