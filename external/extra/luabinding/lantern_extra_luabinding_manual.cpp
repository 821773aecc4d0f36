/*
 * Checks script arguments that plain C strings cannot carry: byte counts and paths with inner zero
 * bytes. The path checks run before a path reaches file code, which would see it cut short.
 */
#include "external/extra/luabinding/lantern_extra_luabinding_manual.h"

#include <cstring>

#include "external/extra/helper/CZHelperFunc.h"
#include "platform/CCCommon.h"

int luab_extra_byteLength(lua_State* L, int index, int length)
{
    size_t size = 0;
    // Other types are not converted and keep size 0, so their count becomes 0.
    if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER)
    {
        lua_tolstring(L, index, &size);
    }
    if (length < 0)
    {
        return 0;
    }
    // For "abc", a length of 10 gives 3 and a length of 2 stays 2.
    return static_cast<size_t>(length) > size ? static_cast<int>(size) : length;
}

bool luab_extra_pathRefused(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TSTRING)
    {
        return false;
    }
    size_t size = 0;
    const char* path = lua_tolstring(L, index, &size);
    if (std::memchr(path, '\0', size) == nullptr)
    {
        return false;
    }
    lantern::CCLog("lantern: refused the path \"%s...\": it holds a zero byte", path);
    return true;
}

const char* luab_extra_path(lua_State* L, int index, const char* path)
{
    return luab_extra_pathRefused(L, index) ? nullptr : path;
}

int luab_extra_getFileData(lua_State* L, int index, const char* path)
{
    if (luab_extra_pathRefused(L, index))
    {
        return 0;
    }
    return lantern::CZHelperFunc::getFileData(path, L);
}
