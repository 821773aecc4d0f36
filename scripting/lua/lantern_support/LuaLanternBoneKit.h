#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUALANTERNBONEKIT_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUALANTERNBONEKIT_H

struct lua_State;

/** Armature.sortBone(a, b): compares two (depth, bone) pairs of the usertype
 *  "const std::pair<int,Bone*>", which no function hands out, so scripts meet its argument
 *  error. */
int luab_ExtensionsBoneKit_Armature_sortBone00(lua_State* L);

/** Detaches, in this Lua state, the userdata of armatures, bones, slots, animations and
 *  animation states when the runtime destroys them, so that a later call raises the
 *  "invalid 'self'" error instead of reaching freed memory. The state is forgotten when it
 *  closes. */
void luab_ExtensionsBoneKit_watchLifetimes(lua_State* L);

#endif
