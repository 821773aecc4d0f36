// Cost of method calls from Lua through the class lookup of the generated bindings, against a
// pure-Lua method call of the same run. A timed run: every case is a Lua loop of calls; the
// cases take turns over several rounds (so a busy machine slows them alike) and each keeps its
// best round. Prints ns per call, the ratio to the pure-Lua method and the ratios the lookup is
// judged by, and what the scheme's defaults and strings given back cost beside plain rows of the
// same work. Asserts nothing.
//
//     bench_MethodLookupBench [rounds] [calls per round]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "CCConfiguration.h"
#include "base_nodes/CCNode.h"
#include "bindings/luab_MethodLookupBench.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "shaders/ccGLStateCache.h"

namespace {

/** What the generated two-number setPosition does, without any check: read self, set. */
int bareSetPosition(lua_State* L)
{
    auto* node = static_cast<lantern::CCNode*>(
        static_cast<lantern::CCObject*>(*static_cast<void**>(lua_touserdata(L, 1))));
    node->setPosition(static_cast<float>(lua_tonumber(L, 2)), static_cast<float>(lua_tonumber(L, 3)));
    return 0;
}

// The objects every case reaches as locals. CCLabelTTF is five bound classes deep
// (CCLabelTTF, CCSprite, CCNode, CCScriptEventDispatcher, CCObject).
const char* const kSetup = "bench_node = CCNode:create() bench_node:retain()\n"
                           "bench_sprite = CCSprite:create() bench_sprite:retain()\n"
                           "bench_label = CCLabelTTF:create() bench_label:retain()\n"
                           "local Class = {} Class.__index = Class function Class:m(x, y) end\n"
                           "bench_lua = setmetatable({}, Class)\n"
                           "bench_plain = {} function bench_plain:m(x, y) end\n"
                           // A node with a field the script stored on it (a peer), and coroutines to resume.
                           "bench_peered = CCNode:create() bench_peered:retain() bench_peered.vx = 1\n"
                           "bench_co = coroutine.create(function() while true do coroutine.yield() end end)\n"
                           "bench_resume = coroutine.resume\n";

const char* const kPrelude =
    "local obj, plain, node, sprite, label = bench_lua, bench_plain, bench_node, bench_sprite, bench_label "
    "local bare, peered, co, resume, rawresume = bench_bare, bench_peered, bench_co, bench_resume, "
    "bench_rawresume ";

struct Case
{
    const char* name;
    const char* call;
    int chunk;
    double best;
};

std::vector<Case> cases()
{
    return {
        // The reference: a method of a pure-Lua class, reached through its instance's metatable.
        {"lua_method", "obj:m(i, 2)", 0, 0},
        {"lua_plain_method", "plain:m(i, 2)", 0, 0},
        {"bare_local", "bare(node, i, 2)", 0, 0},
        {"bare_via_class", "node:bareSetPosition(i, 2)", 0, 0},
        {"node_setPosition", "node:setPosition(i, 2)", 0, 0},
        {"node_setPositionX", "node:setPositionX(i)", 0, 0},
        {"node_getPositionX", "node:getPositionX()", 0, 0},
        {"sprite_setPosition", "sprite:setPosition(i, 2)", 0, 0},
        {"sprite_getPositionX", "sprite:getPositionX()", 0, 0},
        {"depth5_setPosition", "label:setPosition(i, 2)", 0, 0},
        {"depth5_getPositionX", "label:getPositionX()", 0, 0},
        {"peered_getPositionX", "peered:getPositionX()", 0, 0},
        // coroutine.resume as scripts see it (bounded in depth) and the interpreter's own.
        {"resume", "resume(co)", 0, 0},
        {"raw_resume", "rawresume(co)", 0, 0},
        // Seven arguments all given, and the same row with five left to their defaults.
        {"play_all_given", "node:benchPlay('w', i, 2, 1, 0, 'm', true)", 0, 0},
        {"play_defaults", "node:benchPlay('w', i)", 0, 0},
        // Strings taken by value, and the same strings given back after the call.
        {"string_plain", "node:benchName('walk')", 0, 0},
        {"string_echoed", "node:benchEcho('walk')", 0, 0},
        {"strings3_plain", "node:benchNames('a', 'bb', 'ccc')", 0, 0},
        {"strings3_echoed", "node:benchEchoes('a', 'bb', 'ccc')", 0, 0},
    };
}

/** Seconds for one run of the loop chunk; negative after an error. */
double runOnce(lua_State* L, int chunk)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
    auto start = std::chrono::steady_clock::now();
    int status = lua_pcall(L, 0, 0, 0);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status != 0)
    {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
        lua_pop(L, 1);
        return -1;
    }
    return took.count();
}

const Case* find(const std::vector<Case>& all, const char* name)
{
    for (const Case& c : all)
        if (std::string(c.name) == name)
            return &c;
    return nullptr;
}

void printRatio(const std::vector<Case>& all, const char* what, const char* a, const char* b, const char* goal)
{
    std::printf("  %-46s %6.2fx   (goal %s)\n", what, find(all, a)->best / find(all, b)->best, goal);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int calls = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000000;
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    std::unique_ptr<lantern::HeadlessGLSurface> surface(lantern::HeadlessGLSurface::create(16, 16));
    if (!surface)
    {
        std::fprintf(stderr, "no headless GL surface\n");
        return 1;
    }
    lantern::ccGLInvalidateStateCache();
    lantern::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    lantern::CCLuaStack* stack = lantern::CCLuaStack::create();
    stack->retain();
    lua_State* L = stack->getLuaState();
    luab_MethodLookupBench_open(L);
    lua_settop(L, 0);
    lua_pushcfunction(L, bareSetPosition);
    lua_setglobal(L, "bench_bare");
    lua_getfield(L, LUA_REGISTRYINDEX, "CCNode");
    lua_pushcfunction(L, bareSetPosition);
    lua_setfield(L, -2, "bareSetPosition");
    lua_pop(L, 1);
    // The interpreter's own resume: the bounded one's upvalue, which scripts do not reach.
    lua_getglobal(L, "coroutine");
    lua_getfield(L, -1, "resume");
    if (!lua_getupvalue(L, -1, 1))
        lua_pushvalue(L, -1);
    lua_setglobal(L, "bench_rawresume");
    lua_pop(L, 2);
    if (luaL_dostring(L, kSetup) != 0)
    {
        std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
        return 1;
    }

    std::vector<Case> all = cases();
    for (Case& c : all)
    {
        const std::string code =
            std::string(kPrelude) + "for i = 1, " + std::to_string(calls) + " do " + c.call + " end";
        if (luaL_loadstring(L, code.c_str()) != 0)
        {
            std::fprintf(stderr, "%s\n", lua_tostring(L, -1));
            return 1;
        }
        c.chunk = luaL_ref(L, LUA_REGISTRYINDEX);
        c.best = 1e30;
        if (runOnce(L, c.chunk) < 0)  // warm-up
            return 1;
    }
    for (int r = 0; r < rounds; ++r)
        for (Case& c : all)
        {
            double s = runOnce(L, c.chunk);
            if (s < 0)
                return 1;
            c.best = std::min(c.best, s / calls);
        }

    const double ref = find(all, "lua_method")->best;
    std::printf("ns per call (best of %d rounds of %d calls), and ratio to the pure-Lua method\n", rounds, calls);
    for (const Case& c : all)
        std::printf("  %-22s %-44s %8.1f ns  %5.2fx\n", c.name, c.call, c.best * 1e9, c.best / ref);
    std::printf("\n");
    printRatio(all, "sprite:setPosition / pure-Lua method", "sprite_setPosition", "lua_method", "<= 2.5");
    printRatio(all, "five classes deep / node, setPosition", "depth5_setPosition", "node_setPosition", "<= 1.10");
    printRatio(all, "five classes deep / node, getPositionX", "depth5_getPositionX", "node_getPositionX", "<= 1.10");
    printRatio(all, "node:setPosition / bare C through the class", "node_setPosition", "bare_via_class", "<= 1.3");
    printRatio(all, "node:getPositionX / bare C through the class", "node_getPositionX", "bare_via_class", "-");
    std::printf("  %-46s %6.1f ns  (goal <= 40-69 ns, reference getters timed apart)\n", "node:getPositionX",
                find(all, "node_getPositionX")->best * 1e9);
    printRatio(all, "with a stored field / without, getPositionX", "peered_getPositionX", "node_getPositionX",
               "<= 1.5");
    printRatio(all, "coroutine.resume / the interpreter's own", "resume", "raw_resume", "-");
    printRatio(all, "bare C through the class / bare C local", "bare_via_class", "bare_local", "-");
    printRatio(all, "defaults / all seven given", "play_defaults", "play_all_given", "-");
    printRatio(all, "defaults / node:setPosition", "play_defaults", "node_setPosition", "-");
    printRatio(all, "one string given back / taken by value", "string_echoed", "string_plain", "-");
    printRatio(all, "three strings given back / taken by value", "strings3_echoed", "strings3_plain", "-");

    for (Case& c : all)
        luaL_unref(L, LUA_REGISTRYINDEX, c.chunk);
    luaL_dostring(L, "bench_node:release() bench_sprite:release() bench_label:release() bench_peered:release()");
    stack->release();
    lantern::CCPoolManager::purgePoolManager();
    return 0;
}
