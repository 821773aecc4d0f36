#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_MANUAL_H

#include "lua.hpp"

/**
 * Adds the hand-written functions that replace or join generated ones once the core module is
 * registered: the two-number forms of CCNode's setAnchorPoint and setContentSize, setPosition of
 * CCLens3D, CCRipple3D and CCTwirl, and CCApplication's isIOS64bit. A class whose type table is
 * missing gets nothing. Returns 0.
 */
int register_all_lantern_manual(lua_State* L);

/** Registers the functions into the type table of the class, when there is one. */
void luab_Lantern_extendClass(lua_State* L, const char* type, const luaL_Reg* functions);

#endif
