// A table of 40-point cells in a 320 x 480 view whose size, cell and count come from Lua handlers,
// swept 20 points per frame (1,200 points a second at 60 Hz) from the top to the bottom and back:
// per-frame CPU time of the visible-range update with recycling through the handlers, and the
// cells the cell handler created against the cells it reused. The same sweep over a native data
// source is bench_CCTableViewBench (BM_TableSweepFrame), the reference.
#include <string>

#include <benchmark/benchmark.h>

#include "bench/extensions/GUI/CCScrollView/TableSweep.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/GUI/CCScrollView/CCTableView.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/luab/luab.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

double luaNumber(lua_State* L, const char* name)
{
    lua_getglobal(L, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

}  // namespace

static void BM_LuaTableSweepFrame(benchmark::State& state)
{
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    lua_State* L = engine->getLuaStack()->getLuaState();
    const std::string setup =
        "created, reused = 0, 0\n"
        "bench_table = CCTableView:create(CCSizeMake(320, 480))\n"
        "bench_table:retain()\n"
        "bench_table:registerScriptHandler(function(t, i) return 40, 320 end, CCTableView.kTableCellSizeForIndex)\n"
        "bench_table:registerScriptHandler(function(t, i)\n"
        "  local cell = t:dequeueCell()\n"
        "  if cell then reused = reused + 1 return cell end\n"
        "  created = created + 1\n"
        "  cell = CCTableViewCell:new()\n"
        "  cell:setContentSize(CCSizeMake(320, 40))\n"
        "  return cell end, CCTableView.kTableCellSizeAtIndex)\n"
        "bench_table:registerScriptHandler(function(t) return " +
        std::to_string(state.range(0)) +
        " end, CCTableView.kNumberOfCellsInTableView)\n"
        "bench_table:reloadData()\n";
    if (luaL_dostring(L, setup.c_str()) != 0)
    {
        state.SkipWithError(lua_tostring(L, -1));
        lua_settop(L, 0);
        CCScriptEngineManager::purgeSharedManager();
        return;
    }
    lua_getglobal(L, "bench_table");
    CCTableView* table = static_cast<CCTableView*>(static_cast<CCObject*>(luab_tousertype(L, -1, nullptr)));
    lua_pop(L, 1);
    const double createdBefore = luaNumber(L, "created");
    const double reusedBefore = luaNumber(L, "reused");
    const long frames = bench::sweepTable(state, table);
    const double reused = luaNumber(L, "reused") - reusedBefore;
    state.counters["cells_created"] = luaNumber(L, "created");
    state.counters["cells_created_sweeping"] = luaNumber(L, "created") - createdBefore;
    state.counters["cells_reused"] = reused;
    state.counters["reused_per_frame"] = reused / static_cast<double>(frames);
    luaL_dostring(L, "bench_table:release() bench_table = nil collectgarbage()");
    lua_settop(L, 0);
    CCPoolManager::sharedPoolManager()->pop();
    CCScriptEngineManager::purgeSharedManager();
}
BENCHMARK(BM_LuaTableSweepFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
