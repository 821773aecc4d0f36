#ifndef LANTERN_SCRIPTING_LUA_LUAB_LUAB_MANUAL_H
#define LANTERN_SCRIPTING_LUA_LUAB_LUAB_MANUAL_H

// Helpers of hand-written binding functions: the object at an argument, and the errors of a
// failed check and of a null self, raised with the texts generated functions give them.

#include "cocoa/CCObject.h"
#include "scripting/lua/luab/luab.h"

/** Raises the failed-check error "#ferror in function '<name>'." that the record describes. */
void luab_functionerror(lua_State* L, const char* name, luab_CheckError* err);

/** Raises the failed-check error of `name` for the argument at the index, where a value was expected. */
void luab_valueerror(lua_State* L, int lo, const char* name);

/** Raises "invalid 'self' in function '<name>'". */
void luab_selferror(lua_State* L, const char* name);

/**
 * The object at the index as T, or null (nil, a released object); `Stored` is the type of the
 * pointer the box holds.
 */
template <class T, class Stored = lantern::CCObject>
T* luab_objectat(lua_State* L, int lo)
{
    return static_cast<T*>(static_cast<Stored*>(luab_tousertype(L, lo, nullptr)));
}

/** The method's self (index 1) as T; raises the invalid-self error of `name` when it is null. */
template <class T, class Stored = lantern::CCObject>
T* luab_liveself(lua_State* L, const char* name)
{
    T* self = luab_objectat<T, Stored>(L, 1);
    if (!self)
        luab_selferror(L, name);
    return self;
}

/**
 * A method that takes its self of `type` and nothing more: raises the failed-check error of
 * `name` for other arguments, then answers luab_liveself.
 */
template <class T, class Stored = lantern::CCObject>
T* luab_selfonly(lua_State* L, const char* type, const char* name)
{
    luab_CheckError err;
    if (!(luab_isusertype(L, 1, type, 0, &err) && luab_isnoobj(L, 2, &err)))
        luab_functionerror(L, name, &err);
    return luab_liveself<T, Stored>(L, name);
}

#endif
