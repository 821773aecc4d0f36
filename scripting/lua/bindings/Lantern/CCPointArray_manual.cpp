#include "scripting/lua/bindings/Lantern/CCPointArray_manual.h"

#include <algorithm>
#include <memory>

#include "cocoa/CCPointArray.h"
#include "scripting/lua/luab/luab.h"
#include "scripting/lua/luab/luab_gen.h"
#include "scripting/lua/luab/luab_manual.h"

namespace {

/** Pushes the table that maps a CCPoint from fetchPoints (weak key) to the block of its run. */
void pointRuns(lua_State* L)
{
    static const char* const key = "luab_Lantern_point_runs";
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
}

}  // namespace

int luab_Lantern_CCPointArray_fetchPoints00(lua_State* L)
{
    lantern::CCPointArray* self = luab_selfonly<lantern::CCPointArray>(L, "CCPointArray", "fetchPoints");
    std::unique_ptr<lantern::CCPoint[]> points(self->fetchPoints());
    if (!points)
    {
        lua_pushnil(L);
        return 1;
    }
    // The points live in a block that Lua owns; the CCPoint pushed addresses the first one and
    // keeps the block alive, so drawing calls can read every point of the run.
    const unsigned int count = self->count();
    void* block = lua_newuserdata(L, sizeof(lantern::CCPoint) * count);
    lantern::CCPoint* run = static_cast<lantern::CCPoint*>(block);
    std::copy(points.get(), points.get() + count, run);
    luab_pushusertype(L, run, "CCPoint");
    pointRuns(L);
    lua_pushvalue(L, -2);
    lua_pushvalue(L, -4);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_remove(L, -2);
    return 1;
}

unsigned int luab_Lantern_pointsAt(lua_State* L, int lo)
{
    if (!lua_isuserdata(L, lo) || !luab_tousertype(L, lo, nullptr))
        return 0;
    lo = lo < 0 ? lua_gettop(L) + lo + 1 : lo;
    pointRuns(L);
    lua_pushvalue(L, lo);
    lua_rawget(L, -2);
    const unsigned int count =
        lua_isuserdata(L, -1) ? static_cast<unsigned int>(lua_objlen(L, -1) / sizeof(lantern::CCPoint)) : 1;
    lua_pop(L, 2);
    return count;
}
