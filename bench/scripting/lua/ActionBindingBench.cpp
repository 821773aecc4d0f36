// Cost of building and starting actions from Lua, against the same actions built in C++ in the
// same run, and the handler ids of call-function actions.
//
// BM_LuaSequenceStarted / BM_NativeSequenceStarted: a CCSequence of a CCMoveBy and a CCCallFunc
// built and run on a running sprite; "per_action" is the time of one, build and start.
// BM_LuaCallFuncsToCompletion: 100,000 call-function actions made in Lua, run on the sprite
// 1,000 a frame until every one has called back and been freed; counters give the handler
// table's size before, at its peak and after, and the number of calls.

#include <string>

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "CCDirector.h"
#include "actions/CCActionManager.h"
#include "actions/CCCallFunc.h"
#include "actions/CCMoveBy.h"
#include "actions/CCSequence.h"
#include "bench/support/HeadlessDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "sprite_nodes/CCSprite.h"
#include "tests/scripting/lua/bindings/BindingScript.h"

using namespace lantern;

namespace {

const int kPerIteration = 1000;
const int kCallFuncs = 100000;

/** The director on a headless surface with the Lua engine installed and a running sprite `s`
 *  (global in Lua). */
class ActionHost
{
public:
    ActionHost()
        : m_director(64, 64, 1.0 / 60)
    {
        if (!m_director.ok()) return;
        m_script.install();
        L = m_script.L;
        if (!lua("s = CCSprite:create() s:retain() calls = 0 function f() calls = calls + 1 end pt = CCPoint(1, 0)"))
        {
            L = nullptr;
            return;
        }
        sprite()->onEnter();  // running: its actions start unpaused
    }

    ~ActionHost()
    {
        if (!L) return;
        sprite()->onExit();
        lua("s:stopAllActions() s:release() s = nil");
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    }

    bool ok() const { return L != nullptr; }

    bool lua(const std::string& code)
    {
        if (luaL_dostring(L, code.c_str()) == 0) return true;
        m_error = lua_tostring(L, -1);
        lua_pop(L, 1);
        return false;
    }

    const std::string& error() const { return m_error; }

    CCSprite* sprite() { return m_script.global<CCSprite>("s"); }

    double number(const char* global)
    {
        lua_getglobal(L, global);
        const double n = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return n;
    }

    /** Entries in the table that maps handler ids to Lua functions. */
    int handlers() { return m_script.handlerCount(); }

    /** Stops the sprite's actions and frees them with the autorelease pool. */
    void clear()
    {
        sprite()->stopAllActions();
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    }

    lua_State* L = nullptr;

private:
    bench::HeadlessDirector m_director;
    test::BindingScript m_script;
    std::string m_error;
};

void perAction(benchmark::State& state)
{
    state.counters["per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LuaSequenceStarted(benchmark::State& state)
{
    ActionHost host;
    if (!host.ok())
    {
        state.SkipWithError(("no host: " + host.error()).c_str());
        return;
    }
    const std::string loop = "local s, pt, f = s, pt, f for i = 1, " + std::to_string(kPerIteration) +
                             " do s:runAction(CCSequence:createWithTwoActions(CCMoveBy:create(1, pt), "
                             "CCCallFunc:create(f))) end";
    if (luaL_loadstring(host.L, loop.c_str()) != 0)
    {
        state.SkipWithError(lua_tostring(host.L, -1));
        return;
    }
    const int chunk = luaL_ref(host.L, LUA_REGISTRYINDEX);
    for (auto _ : state)
    {
        lua_rawgeti(host.L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(host.L, 0, 0, 0) != 0)
        {
            state.SkipWithError(lua_tostring(host.L, -1));
            break;
        }
        state.PauseTiming();
        host.clear();
        state.ResumeTiming();
    }
    luaL_unref(host.L, LUA_REGISTRYINDEX, chunk);
    perAction(state);
}

/** The native callback of the reference. */
class Counter : public CCObject
{
public:
    void call() { ++calls; }
    int calls = 0;
};

void BM_NativeSequenceStarted(benchmark::State& state)
{
    ActionHost host;
    if (!host.ok())
    {
        state.SkipWithError(("no host: " + host.error()).c_str());
        return;
    }
    CCSprite* sprite = host.sprite();
    Counter counter;
    const CCPoint pt(1, 0);
    for (auto _ : state)
    {
        for (int i = 0; i < kPerIteration; ++i)
            sprite->runAction(CCSequence::createWithTwoActions(
                CCMoveBy::create(1, pt), CCCallFunc::create(&counter, callfunc_selector(Counter::call))));
        state.PauseTiming();
        host.clear();
        state.ResumeTiming();
    }
    perAction(state);
}

void BM_LuaCallFuncsToCompletion(benchmark::State& state)
{
    ActionHost host;
    if (!host.ok())
    {
        state.SkipWithError(("no host: " + host.error()).c_str());
        return;
    }
    const std::string batch = "local s, f = s, f for i = 1, " + std::to_string(kPerIteration) +
                              " do s:runAction(CCCallFunc:create(f)) end";
    CCActionManager* manager = CCDirector::sharedDirector()->getActionManager();
    int before = 0, peak = 0, after = 0;
    for (auto _ : state)
    {
        host.lua("calls = 0");
        before = host.handlers();
        peak = before;
        for (int made = 0; made < kCallFuncs; made += kPerIteration)
        {
            if (!host.lua(batch))
            {
                state.SkipWithError(host.error().c_str());
                return;
            }
            state.PauseTiming();
            const int now = host.handlers();
            peak = now > peak ? now : peak;
            state.ResumeTiming();
            manager->update(1.0f / 60);
            CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
        }
        state.PauseTiming();
        after = host.handlers();
        state.ResumeTiming();
    }
    state.counters["calls"] = host.number("calls");
    state.counters["handlers_before"] = before;
    state.counters["handlers_peak"] = peak;
    state.counters["handlers_after"] = after;
    state.counters["per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCallFuncs,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_LuaSequenceStarted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NativeSequenceStarted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LuaCallFuncsToCompletion)->Unit(benchmark::kMillisecond);

}  // namespace
