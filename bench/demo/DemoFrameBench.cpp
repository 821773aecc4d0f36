#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>
#include <string>

#include "../support/HeadlessDirector.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/HostSettings.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/lantern_support/CCLuaStartup.h"

using namespace lantern;

namespace {

const double kFrame = 1 / 60.0;

// The source tree's demo game, whatever the working directory.
std::string demoDir()
{
    return std::string(LANTERN_SOURCE_DIR) + "/demo";
}

/** The demo game as the player starts it (320x480 headless surface, 2-D projection, its
 *  scripts/main.lua with DEMO_SPRITE_COUNT set), torn down again on destruction. */
class DemoGame
{
public:
    explicit DemoGame(int sprites)
        : m_host(320, 480, kFrame)
    {
        if (!m_host.ok())
        {
            m_error = "no headless GL";
            return;
        }
        host::HostSettings::shared().set("files.resource_root", demoDir());
        lua_State* L = CCLuaEngine::defaultEngine()->getLuaStack()->getLuaState();
        lua_pushinteger(L, sprites);
        lua_setglobal(L, "DEMO_SPRITE_COUNT");
        CCLuaRunStartScript("scripts/main.lua");
        // The first frame switches to the demo's scene.
        frame();
        CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
        if (!scene || scene->getChildrenCount() == 0)
        {
            m_error = "the demo script did not start its scene";
        }
    }

    const std::string& error() const { return m_error; }

    void frame() { m_host.frame(); }

private:
    bench::HeadlessDirector m_host;
    std::string m_error;
};

// One whole frame of the demo: the scheduled Lua update moving every ball, then the visit and
// draw of the scene (one batch), the statistics display and the swap.
void BM_DemoFrame(benchmark::State& state)
{
    DemoGame game(static_cast<int>(state.range(0)));
    if (!game.error().empty())
    {
        state.SkipWithError(game.error().c_str());
        return;
    }
    for (auto _ : state)
    {
        game.frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DemoFrame)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// The scheduler pass alone: the Lua update that moves and bounces every ball through
// setPosition, without drawing.
void BM_DemoLuaUpdate(benchmark::State& state)
{
    DemoGame game(static_cast<int>(state.range(0)));
    if (!game.error().empty())
    {
        state.SkipWithError(game.error().c_str());
        return;
    }
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (auto _ : state)
    {
        scheduler->update(static_cast<float>(kFrame));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DemoLuaUpdate)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
