// Cost of one engine-initiated call into Lua: the event path (the protected call that pushes the
// arguments, handler lookup, message handler lookup, the listener's protected call) and the
// start-up of a state with every registration.
#include <benchmark/benchmark.h>

#include "cocoa/CCAutoreleasePool.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/luab_fix.h"

using namespace lantern;

static void BM_ExecuteFunctionByHandler(benchmark::State& state)
{
    CCLuaStack* stack = CCLuaStack::create();
    stack->retain();
    lua_State* L = stack->getLuaState();
    stack->executeString("function onEvent(name, dt) return dt end");
    if (state.range(0))
        stack->executeString("function __G__TRACKBACK__(msg) return msg end");
    lua_getglobal(L, "onEvent");
    const int handler = luabfix_ref_function(L, -1, 0);
    lua_pop(L, 1);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(stack->callHandler(handler, [](CCLuaPushScope& lua) {
            lua.pushString("enterFrame");
            lua.pushFloat(0.016f);
        }));
    }
    stack->release();
    CCPoolManager::purgePoolManager();
}
BENCHMARK(BM_ExecuteFunctionByHandler)->Arg(0)->Arg(1);

static void BM_CreateState(benchmark::State& state)
{
    for (auto _ : state)
    {
        CCLuaStack* stack = CCLuaStack::create();
        stack->retain();
        stack->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
    CCPoolManager::purgePoolManager();
}
BENCHMARK(BM_CreateState);
