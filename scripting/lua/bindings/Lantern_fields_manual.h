#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_FIELDS_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_FIELDS_MANUAL_H

#include "lua.hpp"

/** Lets the numeric and record fields of the core records (points, sizes, rectangles,
 *  colours) be read straight from the stored values instead of through their getters; called
 *  after luab_Lantern_open. */
void luab_Lantern_openRecordFields(lua_State* L);

#endif
