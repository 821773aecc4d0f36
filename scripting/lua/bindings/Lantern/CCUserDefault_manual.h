#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCUSERDEFAULT_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCUSERDEFAULT_MANUAL_H

#include "lua.hpp"

/** user_default:getStringForKey(key [, default]): the stored text with every byte, zero bytes included. */
int luab_Lantern_CCUserDefault_getStringForKey00(lua_State* L);
/** user_default:setStringForKey(key, value): stores the whole Lua string, zero bytes included. */
int luab_Lantern_CCUserDefault_setStringForKey00(lua_State* L);

#endif
