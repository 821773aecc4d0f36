#ifndef LANTERN_BENCH_SCRIPTING_LUA_LUACALLLOOP_H
#define LANTERN_BENCH_SCRIPTING_LUA_LUACALLLOOP_H

#include <string>

#include <benchmark/benchmark.h>

#include <lua.hpp>

namespace lantern {
namespace bench {

/**
 * Times a Lua loop that runs `call` `calls` times after `prelude` (both Lua text) per iteration;
 * the counter "per_call" is the time of one call. `between`, when given, runs after each
 * iteration outside the timing.
 */
inline void runLuaCallLoop(benchmark::State& state, lua_State* L, const std::string& prelude, const char* call,
                           int calls, void (*between)() = nullptr)
{
    const std::string code = prelude + " for i = 1, " + std::to_string(calls) + " do " + call + " end";
    if (luaL_loadstring(L, code.c_str()) != 0)
    {
        state.SkipWithError(lua_tostring(L, -1));
        lua_pop(L, 1);
        return;
    }
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state)
    {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 0, 0) != 0)
        {
            state.SkipWithError(lua_tostring(L, -1));
            lua_pop(L, 1);
            break;
        }
        if (between)
        {
            state.PauseTiming();
            between();
            state.ResumeTiming();
        }
    }
    luaL_unref(L, LUA_REGISTRYINDEX, chunk);
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * calls,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace bench
}  // namespace lantern

#endif
