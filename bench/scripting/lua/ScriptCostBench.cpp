// What a script pays per engine object and value record, each beside its pure-Lua equivalent
// in the same run: "per_call" is the time of one statement of a Lua loop of kCalls statements.
//
// Rows come in pairs: "<case>/bound" runs the binding call, "<case>/lua" the pure-Lua statement
// that does the same amount of work with a table (a constructor, a field read, a method of a
// class table). The autorelease pool is drained between iterations, outside the timing.
//
// The floor of a field read of a userdata: "point_x/floor_index" reads a field whose `__index`
// is a C function that only pushes a number (what Lua itself charges for the metamethod call).
//
// Two floors of `ccp` beside it: "floor_record" returns a new userdata of a record's size with a
// metatable and nothing else, "floor_record_gc" the same with a metatable whose `__gc` does
// nothing (what Lua itself charges for finalizing every record).
//
// Two floors of `CCMoveBy:create` beside them: "floor_call" makes the action in a plain C
// function and returns its address (the call, the arguments and the native object);
// "floor_box" returns it in a new userdata with the type's metatable and nothing recorded (what
// Lua itself charges for a box that the collector finalizes). The binding adds the records that
// keep one userdata per object on top of the second.

#include <string>

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "actions/CCMoveBy.h"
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
    "local list = {} local v local fp = floorpt";

struct Case
{
    const char* name;
    const char* bound;
    const char* lua;
    const char* goal = nullptr;  // the bound row's goal, printed as its label
};

const Case kCases[] = {
    {"ccp", "v = ccp(i, 2)", "v = {x = i, y = 2}", "goal <= 2x ccp/lua"},
    {"CCSize", "v = CCSize(i, 2)", "v = {width = i, height = 2}"},
    {"point_x", "v = pt.x", "v = record.x", "goal <= 2x point_x/floor_index"},
    {"getParent", "v = child:getParent()", "v = obj:getParent()"},
    {"sharedDirector", "v = CCDirector:sharedDirector()", "v = Class.shared()"},
    {"getChildByTag", "v = node:getChildByTag(3)", "v = obj:getChildByTag(3)"},
    {"CCMoveBy_create", "list[#list + 1] = CCMoveBy:create(1, pt)", "list[#list + 1] = {1, pt}"},
    {"setPosition_numbers", "sprite:setPosition(i, 2)", "obj:setPosition(i, 2)"},
    {"setPosition_point", "sprite:setPosition(pt)", "obj:setPosition(pt, 2)"},
};

/** floor_call(d, pt): the action made from its arguments, as a light userdata. */
int floorCall(lua_State* L)
{
    const auto* pt = static_cast<const CCPoint*>(luab_tousertype(L, 2, nullptr));
    lua_pushlightuserdata(L, CCMoveBy::create(static_cast<float>(lua_tonumber(L, 1)), *pt));
    return 1;
}

/** floor_box(d, pt): the action in a new userdata with the "CCMoveBy" metatable, recorded nowhere. */
int floorBox(lua_State* L)
{
    const auto* pt = static_cast<const CCPoint*>(luab_tousertype(L, 2, nullptr));
    CCMoveBy* action = CCMoveBy::create(static_cast<float>(lua_tonumber(L, 1)), *pt);
    // An object box's size: the address and the class (the metatable).
    auto* box = static_cast<const void**>(lua_newuserdata(L, 2 * sizeof(void*)));
    box[0] = action;
    lua_getfield(L, LUA_REGISTRYINDEX, "CCMoveBy");
    box[1] = lua_topointer(L, -1);
    lua_setmetatable(L, -2);
    return 1;
}

/** floor_record(x, y): a new userdata holding the two numbers, given the metatable upvalue. */
int floorRecord(lua_State* L)
{
    // A record's size: the head (address, class, mark, owner) and the point.
    auto* r = static_cast<float*>(lua_newuserdata(L, 3 * sizeof(void*) + 2 * sizeof(float)));
    r[6] = static_cast<float>(lua_tonumber(L, 1));
    r[7] = static_cast<float>(lua_tonumber(L, 2));
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, -2);
    return 1;
}

int noFinalizer(lua_State*) { return 0; }

/** Registers floor_record under the name, over a new metatable with or without a `__gc`. */
void registerFloorRecord(lua_State* L, const char* name, bool finalized)
{
    lua_newtable(L);
    if (finalized)
    {
        lua_pushcfunction(L, noFinalizer);
        lua_setfield(L, -2, "__gc");
    }
    lua_pushcclosure(L, floorRecord, 1);
    lua_setglobal(L, name);
}

/** `__index` of the floor userdata: every key reads as 1. */
int floorIndex(lua_State* L)
{
    lua_pushnumber(L, 1);
    return 1;
}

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
        lua_register(L, "floor_call", floorCall);
        lua_register(L, "floor_box", floorBox);
        registerFloorRecord(L, "floor_record", false);
        registerFloorRecord(L, "floor_record_gc", true);
        lua_newuserdata(L, sizeof(void*));
        lua_newtable(L);
        lua_pushcfunction(L, floorIndex);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        lua_setglobal(L, "floorpt");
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

void runCase(benchmark::State& state, const char* statement, const char* goal = nullptr)
{
    Host host;
    if (!host.L)
    {
        state.SkipWithError(host.m_error.c_str());
        return;
    }
    bench::runLuaCallLoop(state, host.L, kPrelude, statement, kCalls, drainPool);
    if (goal)
        state.SetLabel(goal);
}

int registerCases()
{
    for (const Case& c : kCases)
    {
        benchmark::RegisterBenchmark((std::string("BM_ScriptCost/") + c.name + "/bound").c_str(),
                                     [c](benchmark::State& s) { runCase(s, c.bound, c.goal); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("BM_ScriptCost/") + c.name + "/lua").c_str(),
                                     [c](benchmark::State& s) { runCase(s, c.lua); })
            ->Unit(benchmark::kMicrosecond);
    }
    const char* const floors[][3] = {
        {"point_x", "floor_index", "v = fp.x"},
        {"ccp", "floor_record", "v = floor_record(i, 2)"},
        {"ccp", "floor_record_gc", "v = floor_record_gc(i, 2)"},
        {"CCMoveBy_create", "floor_call", "list[#list + 1] = floor_call(1, pt)"},
        {"CCMoveBy_create", "floor_box", "list[#list + 1] = floor_box(1, pt)"},
    };
    for (const auto& f : floors)
    {
        const char* statement = f[2];
        benchmark::RegisterBenchmark((std::string("BM_ScriptCost/") + f[0] + "/" + f[1]).c_str(),
                                     [statement](benchmark::State& s) { runCase(s, statement); })
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}

const int kRegistered = registerCases();

}  // namespace
