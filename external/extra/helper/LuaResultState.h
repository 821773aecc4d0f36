#ifndef LANTERN_EXTERNAL_EXTRA_HELPER_LUARESULTSTATE_H
#define LANTERN_EXTERNAL_EXTRA_HELPER_LUARESULTSTATE_H

#include <cstddef>

#include <lua.hpp>

namespace lantern {
namespace extra {

/** Where a script-facing operation leaves its result: the Lua state it was handed, or the
 *  default Lua engine's state when it was handed none. The stack is emptied first. */
class LuaResultState
{
public:
    static lua_State* prepare(lua_State* L);
    /** Empties the stack and pushes the bytes as one string, or nil when there are none;
     *  returns 1, the number of values pushed. */
    static int pushBytes(lua_State* L, const void* data, size_t length);
};

}  // namespace extra
}  // namespace lantern

#endif
