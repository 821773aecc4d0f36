#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUABRIDGE_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUABRIDGE_H

#include "lua.hpp"

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCLuaStack;

/** Holds Lua functions for native code by bridge id, with a retain count per id. */
class CCLuaBridge
{
public:
    static CCLuaStack* getStack();
    /** Gives the function at the negative stack position its id and adds one to its count. */
    static int retainLuaFunction(lua_State* L, int functionIndex, int* retainCountReturn = nullptr);
    /** -1 with the function on top when found, else 0 with the stack unchanged. */
    static int pushLuaFunctionById(int functionId);
    /** Subtracts one from the id's count and returns what remains. */
    static int releaseLuaFunctionById(int functionId);

    static lua_State* s_luaState;
    static int s_newFunctionId;
};

NS_CC_END

#endif
