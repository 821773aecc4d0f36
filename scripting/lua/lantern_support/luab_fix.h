#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_FIX_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_FIX_H

// Engine-object references and handler ids on top of the binding runtime.

#include <typeinfo>

#include "scripting/lua/luab/luab.h"

namespace lantern {
class CCObject;
}

#define LUABFIX_REFID_PTR_MAPPING "luabfix_refid_ptr_mapping"
#define LUABFIX_REFID_TYPE_MAPPING "luabfix_refid_type_mapping"
#define LUABFIX_REFID_FUNCTION_MAPPING "luabfix_refid_function_mapping"

/** Creates the three registry tables, replacing any that exist. */
void luabfix_open(lua_State* L);

/**
 * Maps an engine class to the Lua type its objects are pushed under; the first name given for
 * a class stays. Classes are told apart by their type identity; two classes whose class hash
 * codes collide are logged.
 */
void luabfix_add_type_mapping(const std::type_info& type, const char* name);
/** The Lua type name mapped to the class, or null. */
const char* luabfix_get_type_mapping(const std::type_info& type);

/**
 * Pushes an engine object's one userdata under the Lua type of its dynamic class (or `type`
 * when that class has no mapping) and keeps it in the value root. Answers 0, or -1 after
 * pushing nil for a null object or Lua-id address.
 */
int luabfix_pushusertype_ccobject(lua_State* L, int refid, int* p_refid, lantern::CCObject* ptr,
                                  const char* type);

/**
 * Gives the script one reference to `object` that the engine drops without releasing (an array's
 * removal with release false): the object is pushed once, so that the script can reach it and
 * its end finds and spends the reference. Null is nothing.
 */
void luabfix_hand_to_script(lua_State* L, lantern::CCObject* object);

/**
 * Detaches the userdata of a dying engine object with the given Lua id. Answers 0, or -1, -2
 * or -3 on the failures that are logged (-2, a pointer never pushed, is silent).
 */
int luabfix_remove_ccobject_by_refid(lua_State* L, int refid);

/** Spends every reference the script owns (made with new, or retained): a test run's end, where
 *  what is still alive after it is what nothing can free. */
void luabfix_release_script_refs(lua_State* L);

/** Stores the function at the index under a new handler id (0 when it is not a function). */
int luabfix_ref_function(lua_State* L, int lo, int def);
void luabfix_get_function_by_refid(lua_State* L, int refid);
void luabfix_remove_function_by_refid(lua_State* L, int refid);

/**
 * Deleter of a new engine object that a binding owns until it is pushed: should the push throw,
 * the object is autoreleased (freed at the next pool drain, outside the unwinding Lua call).
 */
struct luabfix_autorelease_on_throw
{
    void operator()(lantern::CCObject* object) const;
};

int luabfix_isfunction(lua_State* L, int lo, const char* type, int def, luab_CheckError* err);
int luabfix_istable(lua_State* L, int lo, const char* type, int def, luab_CheckError* err);
int luabfix_totable(lua_State* L, int lo, int def);

#endif
