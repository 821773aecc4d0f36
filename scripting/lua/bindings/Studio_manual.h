#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_STUDIO_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_STUDIO_MANUAL_H

#include "lua.hpp"

/**
 * Adds the hand-written Studio functions once the generated Studio module is registered: the
 * widget event listeners, LayoutParameter's setMargin and getMargin as tables, the armature
 * animation's movement and frame callbacks, asynchronous armature loading and the action
 * timeline's frame-event callback. Events reach Lua handlers through small forwarders kept in
 * the reporting object's script-object dictionary. A class whose type table is missing gets
 * nothing. Returns 0.
 */
int register_all_lantern_studio_manual(lua_State* L);

#endif
