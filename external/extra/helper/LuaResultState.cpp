/*
 * Picks the Lua state that receives a result, empties its stack and pushes the bytes as one
 * string; null data or zero length becomes nil, not an empty string.
 */
#include "external/extra/helper/LuaResultState.h"

#include "scripting/lua/lantern_support/CCLuaEngine.h"

namespace lantern {
namespace extra {

lua_State* LuaResultState::prepare(lua_State* L)
{
    if (!L)
    {
        L = CCLuaEngine::defaultEngine()->getLuaStack()->getLuaState();
    }
    lua_settop(L, 0);
    return L;
}

int LuaResultState::pushBytes(lua_State* L, const void* data, size_t length)
{
    L = prepare(L);
    if (data && length > 0)
    {
        lua_pushlstring(L, static_cast<const char*>(data), length);
    }
    else
    {
        lua_pushnil(L);
    }
    return 1;
}

}  // namespace extra
}  // namespace lantern
