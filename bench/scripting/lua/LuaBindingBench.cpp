// Cost of a generated binding call from Lua against a bare lua_CFunction doing the same work.
// Each iteration runs a Lua loop of 1e6 calls; "per_call" is the time of one call.

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "bench/scripting/lua/LuaCallLoop.h"
#include "bindings/luab_BindingBench.h"
#include "bindings/luab_Lantern.h"
#include "cocoa/CCGeometry.h"
#include "scripting/lua/lantern_support/luab_fix.h"

namespace {

const int kCalls = 1000000;

/** What the generated two-number method does, without checks: read the point, set it. */
int bareSet(lua_State* L)
{
    auto* p = static_cast<lantern::CCPoint*>(*static_cast<void**>(lua_touserdata(L, 1)));
    p->setPoint(static_cast<float>(lua_tonumber(L, 2)), static_cast<float>(lua_tonumber(L, 3)));
    return 0;
}

void runLoop(benchmark::State& state, const char* call)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luabfix_open(L);
    luab_Lantern_open(L);
    luab_BindingBench_open(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "CCPoint");
    lua_pushcfunction(L, bareSet);
    lua_setfield(L, -2, "bareSet");
    lua_pop(L, 1);
    lantern::bench::runLuaCallLoop(state, L, "local p = ccp(0, 0)", call, kCalls);
    lua_close(L);
}

void BM_BareCFunction(benchmark::State& state)
{
    runLoop(state, "p:bareSet(i, 2)");
}

void BM_GeneratedTwoNumbers(benchmark::State& state)
{
    runLoop(state, "p:benchSet(i, 2)");
}

void BM_GeneratedFallBack(benchmark::State& state)
{
    runLoop(state, "p:benchSetOr(i, 2)");
}

BENCHMARK(BM_BareCFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedTwoNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedFallBack)->Unit(benchmark::kMillisecond);

}  // namespace
