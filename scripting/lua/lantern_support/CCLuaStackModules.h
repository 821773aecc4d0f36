#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUASTACKMODULES_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUASTACKMODULES_H

#include "lua.hpp"

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** One registration of the Lua state's start-up: a module and the function that opens it. */
struct CCLuaStackModule
{
    const char* name;
    void (*open)(lua_State* L);
};

/** The registrations that follow the standard libraries, in start-up order, ended by a row
 *  with a null name. A later registration replaces an earlier one of the same Lua name, so
 *  the order is fixed. A row whose module is not part of the build has a null function. */
const CCLuaStackModule* ccLuaStackModules();

NS_CC_END

#endif
