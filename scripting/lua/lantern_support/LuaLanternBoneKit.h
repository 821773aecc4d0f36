#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUALANTERNBONEKIT_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUALANTERNBONEKIT_H

struct lua_State;

/** Armature.sortBone(a, b): compares two (depth, bone) pairs of the usertype
 *  "const std::pair<int,Bone*>", which no function hands out, so scripts meet its argument
 *  error. */
int luab_ExtensionsBoneKit_Armature_sortBone00(lua_State* L);

#endif
