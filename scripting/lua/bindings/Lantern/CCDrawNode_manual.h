#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCDRAWNODE_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCDRAWNODE_MANUAL_H

#include "lua.hpp"

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"

namespace lantern {
class CCDrawNode;
}

/**
 * node:drawPolygon(vertices, count, fillColor, borderWidth, borderColor), with the vertices at
 * stack index 2. Raises a Lua error, drawing nothing, when the vertices are nil, the count is
 * below 2 or the count exceeds the points the vertices hold (one for a plain CCPoint, the whole
 * run for a fetchPoints result).
 */
void luab_Lantern_CCDrawNode_drawPolygon(lua_State* L, lantern::CCDrawNode* node, lantern::CCPoint* vertices,
                                         unsigned int count, const lantern::_ccColor4F& fillColor,
                                         float borderWidth, const lantern::_ccColor4F& borderColor);

#endif
