// A pre-solve listener in Lua against the same listener answered in C++, in one run.
//
// 1,000 boxes rest side by side on a static ground; every step raises one pre-solve call per box.
// The listener reads getCount, getNormal(0) and getPoint(0) and accepts the contact.
// BM_LuaPreSolve/0 reads the normal and point as collected "CCPoint" values, /1 as two numbers
// (getNormal(0, 0, 0)); BM_NativePreSolve does the same reads in a RecordingScriptEngine
// callback (its own record of each call is cleared every step). Counters: us per step and per
// callback, and callbacks per step.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "bench/support/HeadlessDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "external/chipmunk/lantern_support/CCPhysicsBody.h"
#include "external/chipmunk/lantern_support/CCPhysicsCollisionEvent.h"
#include "external/chipmunk/lantern_support/CCPhysicsWorld.h"
#include "tests/scripting/lua/bindings/BindingScript.h"
#include "tests/support/RecordingScriptEngine.h"

using namespace lantern;

namespace {

const int kBoxes = 1000;
const int kWarmUpSteps = 30;

// Ground of collision type 1, boxes of type 2 side by side, resting on it.
void placeBoxes(CCPhysicsWorld* world)
{
    CCPhysicsBody* ground = world->createBoxBody(0, kBoxes * 12.0f + 100, 20);
    ground->setPosition(0, -10);
    ground->setCollisionType(1);
    for (int i = 0; i < kBoxes; ++i)
    {
        CCPhysicsBody* box = world->createBoxBody(1, 10, 10);
        box->setPosition(i * 12.0f - kBoxes * 6.0f, 5);
        box->setCollisionType(2);
    }
}

template <typename Step, typename Calls>
void measure(benchmark::State& state, Step step, Calls calls)
{
    for (int i = 0; i < kWarmUpSteps; ++i)
        step();
    const double before = calls();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        step();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double made = calls() - before;
    const double steps = static_cast<double>(state.iterations());
    state.counters["us_per_step"] = us / steps;
    state.counters["callbacks_per_step"] = made / steps;
    if (made > 0)
        state.counters["us_per_callback"] = us / made;
}

void BM_LuaPreSolve(benchmark::State& state)
{
    bench::HeadlessDirector director(64, 64, 1.0 / 60);
    test::BindingScript script;
    script.install();
    lua_State* L = script.L;
    const std::string setup = std::string("TWO_NUMBERS = ") + (state.range(0) ? "true" : "false") + R"(
world = CCPhysicsWorld:create(0, -100)
world:retain()
local ground = world:createBoxBody(0, )" + std::to_string(kBoxes * 12 + 100) + R"(, 20)
ground:setPosition(0, -10)
ground:setCollisionType(1)
for i = 0, )" + std::to_string(kBoxes - 1) + R"( do
  local box = world:createBoxBody(1, 10, 10)
  box:setPosition(i * 12 - )" + std::to_string(kBoxes * 6) + R"(, 5)
  box:setCollisionType(2)
end
calls = 0
world:addCollisionScriptListener(function(phase, event)
  if phase == "preSolve" then
    calls = calls + 1
    local n = event:getCount()
    if TWO_NUMBERS then
      local nx, ny = event:getNormal(0, 0, 0)
      local px, py = event:getPoint(0, 0, 0)
    else
      local normal = event:getNormal(0)
      local point = event:getPoint(0)
    end
  end
  return true
end, 1, 2)
)";
    if (luaL_dostring(L, setup.c_str()) != 0)
    {
        state.SkipWithError(lua_tostring(L, -1));
        return;
    }
    CCPhysicsWorld* world = script.global<CCPhysicsWorld>("world");
    auto calls = [L] {
        lua_getglobal(L, "calls");
        const double n = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return n;
    };
    measure(state, [world] {
        world->step(1.0f / 60);
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    }, calls);
    luaL_dostring(L, "world:removeAllCollisionListeners() world:release() world = nil");
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    script.uninstall();
}

void BM_NativePreSolve(benchmark::State& state)
{
    test::RecordingScriptEngine* engine = test::RecordingScriptEngine::install();
    engine->results["executeEvent"] = 1;
    double calls = 0;
    float sink = 0;
    engine->onCall = [&](const test::RecordingScriptEngine::Call& c) {
        if (c.name != "executeEvent" || c.str != "preSolve") return;
        auto* event = static_cast<CCPhysicsCollisionEvent*>(c.object);
        calls += 1;
        const int n = event->getCount();
        float nx, ny, px, py;
        event->getNormal(0, &nx, &ny);
        event->getPoint(0, &px, &py);
        sink += n + nx + ny + px + py;
    };
    CCPhysicsWorld* world = CCPhysicsWorld::create(0, -100);
    world->retain();
    placeBoxes(world);
    world->addCollisionScriptListener(1, 1, 2);
    measure(state, [world, engine] {
        world->step(1.0f / 60);
        engine->calls.clear();  // the record of every call is not part of the floor
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    }, [&calls] { return calls; });
    benchmark::DoNotOptimize(sink);
    world->removeAllCollisionListeners();
    world->release();
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    test::RecordingScriptEngine::uninstall();
}

}  // namespace

BENCHMARK(BM_LuaPreSolve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativePreSolve)->Unit(benchmark::kMillisecond);
