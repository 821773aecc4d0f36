#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_LANTERN_CCLAYERMULTIPLEX_MANUAL_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_LANTERN_CCLAYERMULTIPLEX_MANUAL_H

#include "lua.hpp"

namespace lantern {
class CCArray;
class CCLayerMultiplex;
}  // namespace lantern

/** CCLayerMultiplex::createWithArray after a check of every element: an element that is not a
 *  layer raises a Lua error before the engine takes any; an empty array fails the engine's
 *  "index out of range in objectAtIndex()" check. */
lantern::CCLayerMultiplex* luab_Lantern_CCLayerMultiplex_checkedCreateWithArray(lua_State* L,
                                                                                 lantern::CCArray* layers);

#endif
