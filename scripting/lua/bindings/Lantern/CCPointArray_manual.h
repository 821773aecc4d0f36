#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCPOINTARRAY_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCPOINTARRAY_MANUAL_H

#include "lua.hpp"

/** points:fetchPoints(): a CCPoint addressing the first of a copy of all the points (the copy
 *  lives as long as that CCPoint), or nil for an empty list. */
int luab_Lantern_CCPointArray_fetchPoints00(lua_State* L);
/** How many consecutive points the CCPoint at the stack index addresses: the run's length for a
 *  fetchPoints result, 1 for any other point, 0 for nil or a freed point. */
unsigned int luab_Lantern_pointsAt(lua_State* L, int lo);

#endif
