#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_ARRAY_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_LUAB_ARRAY_H

// The element check of array arguments whose elements must be of one engine class.

#include "cocoa/CCArray.h"
#include "scripting/lua/luab/luab.h"

/**
 * Passes when the array argument at lo (already checked as a CCArray, or nil) holds only
 * objects of class T; otherwise fails with the expected name "CCArray of <elementType>".
 */
template <typename T>
int luab_isarrayof(lua_State* L, int lo, const char* expected, luab_CheckError* err)
{
    auto* array = static_cast<lantern::CCArray*>(static_cast<lantern::CCObject*>(luab_tousertype(L, lo, nullptr)));
    if (!array)
        return 1;
    lantern::CCObject* element = nullptr;
    CCARRAY_FOREACH(array, element)
    {
        if (!dynamic_cast<T*>(element))
        {
            err->argIndex = lo;
            err->isArray = 0;
            err->expected = expected;
            return 0;
        }
    }
    return 1;
}

#endif
