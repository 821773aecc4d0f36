// Cost of one node method call from Lua through the generated bindings. Each iteration runs a
// Lua loop of kCalls calls on a node that has one child; "per_call" is the time of one call.

#include <string>

#include "bench/scripting/lua/LuaCallLoop.h"
#include "cocoa/CCAutoreleasePool.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"

namespace {

const int kCalls = 100000;

void runLoop(benchmark::State& state, const char* call)
{
    lantern::CCLuaStack* stack = lantern::CCLuaStack::create();
    stack->retain();
    lua_State* L = stack->getLuaState();
    const std::string setup = "node = CCNode:create() node:retain() local c = CCNode:create() c:setTag(3) "
                              "node:addChild(c) pt = ccp(1, 2)";
    if (luaL_dostring(L, setup.c_str()) != 0)
        state.SkipWithError(lua_tostring(L, -1));
    else
        lantern::bench::runLuaCallLoop(state, L, "local node, pt = node, pt", call, kCalls);
    luaL_dostring(L, "node:release()");
    stack->release();
    lantern::CCPoolManager::purgePoolManager();
}

// Two numbers: the installed point overload fails and falls back to the number overload.
void BM_SetPositionTwoNumbers(benchmark::State& state)
{
    runLoop(state, "node:setPosition(i, 2)");
}

void BM_SetPositionPoint(benchmark::State& state)
{
    runLoop(state, "node:setPosition(pt)");
}

void BM_SetPositionX(benchmark::State& state)
{
    runLoop(state, "node:setPositionX(i)");
}

// Pushes an object that already has its userdata.
void BM_GetChildByTag(benchmark::State& state)
{
    runLoop(state, "node:getChildByTag(3)");
}

BENCHMARK(BM_SetPositionTwoNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPositionPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPositionX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetChildByTag)->Unit(benchmark::kMillisecond);

}  // namespace
