// What a script pays per engine object and value record, each beside its pure-Lua equivalent
// in the same run: "per_call" is the time of one statement of a Lua loop of kCalls statements.
//
// Rows come in pairs: "<case>/bound" runs the binding call, "<case>/lua" the pure-Lua statement
// that does the same amount of work with a table (a constructor, a field read, a method of a
// class table). The autorelease pool is drained between iterations, outside the timing.

#include <string>

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "bench/scripting/lua/LuaCallLoop.h"
#include "bench/support/HeadlessDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "tests/scripting/lua/bindings/BindingScript.h"

using namespace lantern;

namespace {

const int kCalls = 1000;

/** The objects of the statements (globals) and their pure-Lua stand-ins. */
const char* const kSetup =
    "node = CCNode:create() node:retain() child = CCNode:create() child:setTag(3) node:addChild(child) "
    "sprite = CCSprite:create() sprite:retain() pt = ccp(1, 2) "
    "Class = {} Class.__index = Class "
    "function Class:getParent() return self.parent end "
    "function Class:getChildByTag(tag) return self.children[tag] end "
    "function Class:setPosition(x, y) self.x = x self.y = y end "
    "function Class.shared() return Class.instance end "
    "obj = setmetatable({parent = {}, children = {[3] = {}}, x = 0, y = 0}, Class) "
    "Class.instance = obj "
    "record = {x = 1, y = 2}";

/** The locals every loop starts with. */
const char* const kPrelude =
    "local node, child, sprite, pt, obj, record, Class = node, child, sprite, pt, obj, record, Class "
    "local list = {} local v";

struct Case
{
    const char* name;
    const char* bound;
    const char* lua;
};

const Case kCases[] = {
    {"ccp", "v = ccp(i, 2)", "v = {x = i, y = 2}"},
    {"CCSize", "v = CCSize(i, 2)", "v = {width = i, height = 2}"},
    {"point_x", "v = pt.x", "v = record.x"},
    {"getParent", "v = child:getParent()", "v = obj:getParent()"},
    {"sharedDirector", "v = CCDirector:sharedDirector()", "v = Class.shared()"},
    {"getChildByTag", "v = node:getChildByTag(3)", "v = obj:getChildByTag(3)"},
    {"CCMoveBy_create", "list[#list + 1] = CCMoveBy:create(1, pt)", "list[#list + 1] = {1, pt}"},
    {"setPosition_numbers", "sprite:setPosition(i, 2)", "obj:setPosition(i, 2)"},
    {"setPosition_point", "sprite:setPosition(pt)", "obj:setPosition(pt, 2)"},
};

/** The director on a headless surface with the Lua engine installed and the setup run. */
class Host
{
public:
    Host()
        : m_director(64, 64, 1.0 / 60)
    {
        if (!m_director.ok()) return;
        m_script.install();
        if (luaL_dostring(m_script.L, kSetup) != 0)
        {
            m_error = lua_tostring(m_script.L, -1);
            return;
        }
        L = m_script.L;
    }

    ~Host()
    {
        if (!L) return;
        luaL_dostring(L, "node:release() sprite:release() node, child, sprite = nil, nil, nil");
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    }

    lua_State* L = nullptr;
    std::string m_error = "no headless surface";

private:
    bench::HeadlessDirector m_director;
    test::BindingScript m_script;
};

void drainPool()
{
    CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
}

void runCase(benchmark::State& state, const char* statement)
{
    Host host;
    if (!host.L)
    {
        state.SkipWithError(host.m_error.c_str());
        return;
    }
    bench::runLuaCallLoop(state, host.L, kPrelude, statement, kCalls, drainPool);
}

int registerCases()
{
    for (const Case& c : kCases)
    {
        benchmark::RegisterBenchmark((std::string("BM_ScriptCost/") + c.name + "/bound").c_str(),
                                     [c](benchmark::State& s) { runCase(s, c.bound); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_ScriptCost/") + c.name + "/lua").c_str(),
                                     [c](benchmark::State& s) { runCase(s, c.lua); })
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}

const int kRegistered = registerCases();

}  // namespace
