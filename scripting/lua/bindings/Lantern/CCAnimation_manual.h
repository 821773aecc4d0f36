#ifndef LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCANIMATION_MANUAL_H
#define LANTERN_SCRIPTING_LUA_BINDINGS_LANTERN_CCANIMATION_MANUAL_H

#include "lua.hpp"

namespace lantern {
class CCArray;
}  // namespace lantern

/** The array, when every element is an animation frame; else the engine's "element type is
 *  wrong!" is raised before any animation is built. */
lantern::CCArray* luab_Lantern_CCAnimation_animationFrames(lua_State* L, lantern::CCArray* frames);

/** The same for arrays of sprite frames; a null array stands for an empty one. */
lantern::CCArray* luab_Lantern_CCAnimation_spriteFrames(lua_State* L, lantern::CCArray* frames);

#endif
