// Frame events of 50 skeletons, one per skeleton per frame: the time per frame spent
// delivering them to one Lua handler per skeleton, against the same events delivered to a C++
// listener in the same run (each measured as the advance with listeners minus the advance
// without, best of ten runs). Prints the Lua/C++ ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/events/FrameEvent.h"
#include "extensions/BoneKit/renderer/CCBoneKit.h"
#include "extensions/BoneKit/renderer/CCDBManager.h"
#include "platform/CCImage.h"
#include "script_support/CCScriptSupport.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "scripting/lua/luab/luab.h"
#include "support/HeadlessDirector.h"

using namespace lantern;
using boneKit::CCBoneKit;

namespace {

// Measures event delivery by difference: the same skeletons are advanced with no listener, with
// C++ listeners and with Lua handlers, and the bare time is subtracted from the other two.
// Skeleton files are generated on disk, loaded through Lua, and the resulting nodes are then
// driven directly from C++. All three passes share those nodes, so each must take its listeners
// off before the next one starts.
const int kSkeletons = 50;
const float kFrame = 1.0f / 60;

/** A 60-frames-a-second skeleton whose clip "tick" has a main frame with an event on every
 *  frame, over a 4 x 4 atlas; written once per process. */
std::string writeFiles()
{
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char pattern[] = "/tmp/bonekit-event-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    std::string xml = "<boneKit version=\"2.3\" frameRate=\"60\" name=\"ev\"><armature name=\"rig\"><bone name=\"b\"/>"
                      "<skin><slot name=\"s\" parent=\"b\"><display name=\"p\" type=\"image\"/></slot></skin>"
                      "<animation name=\"tick\" duration=\"60\" scale=\"1\" fadeInTime=\"0\" loop=\"0\">";
    // Sixty frames of duration 1 fill the clip's duration of 60. At 60 frames a second, an update
    // of kFrame moves about one frame, hence about one event per update.
    for (int i = 0; i < 60; ++i)
    {
        xml += "<frame duration=\"1\" event=\"e" + std::to_string(i) + "\"/>";
    }
    xml += "<timeline name=\"b\" scale=\"1\"><frame duration=\"60\"><transform scX=\"1\" scY=\"1\"/></frame></timeline>"
           "</animation></armature></boneKit>";
    std::ofstream(dir + "/skeleton.xml") << xml;
    std::ofstream(dir + "/texture.xml")
        << "<TextureAtlas name=\"ev\" imagePath=\"p.png\"><SubTexture name=\"p\" x=\"0\" y=\"0\" width=\"4\" height=\"4\"/>"
           "</TextureAtlas>";
    std::vector<unsigned char> rgba(4 * 4 * 4, 255);
    CCImage image;
    image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, 4, 4, 8);
    image.saveToFile((dir + "/p.png").c_str(), false);
    return dir;
}

// Returns the mean time of one frame for all nodes together, not per node: 300 frames taking
// 12,000 us give 40.
double advanceMicros(const std::vector<CCBoneKit*>& nodes, int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
    {
        for (CCBoneKit* node : nodes)
        {
            node->update(kFrame);
        }
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_FrameEventDeliveryLuaAndNative(benchmark::State& state)
{
    bench::HeadlessDirector host(64, 64, kFrame);
    if (!host.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    static const std::string dir = writeFiles();
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    lua_State* L = engine->getLuaStack()->getLuaState();
    // The retain keeps each node alive when the autorelease pool is popped in the loop below; the
    // closing script holds the matching release.
    const std::string setup = "delivered = 0\n"
                              "CCDBManager:getInstance():loadDataByDir('" + dir + "', 'ev', 'ev')\n"
                              "nodes = {}\n"
                              "for i = 1, " + std::to_string(kSkeletons) + " do\n"
                              "  local node = CCBoneKit:createByName('rig', '', 'ev')\n"
                              "  node:retain()\n"
                              "  node:gotoAndPlay('tick', 0)\n"
                              "  nodes[i] = node\n"
                              "end\n";
    if (luaL_dostring(L, setup.c_str()) != 0)
    {
        state.SkipWithError(lua_tostring(L, -1));
        lua_settop(L, 0);
        return;
    }
    std::vector<CCBoneKit*> nodes;
    lua_getglobal(L, "nodes");
    for (int i = 1; i <= kSkeletons; ++i)
    {
        lua_rawgeti(L, -1, i);
        // The untyped pointer is read as CCObject first, so that the second cast can adjust it to
        // the derived class.
        nodes.push_back(static_cast<CCBoneKit*>(static_cast<CCObject*>(luab_tousertype(L, -1, nullptr))));
        // Puts the nodes table back on top of the stack, where the next lua_rawgeti expects it at
        // -1.
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    // The machine is shared: each configuration keeps its best run of 300 frames.
    const int frames = 300;
    // Start values larger than any real time, so the first pass always replaces them.
    double bare = 1e300, cpp = 1e300, lua = 1e300;
    long cppEvents = 0;
    // Warm-up whose result is dropped, so first-use costs don't land in the bare pass.
    advanceMicros(nodes, frames);
    for (auto _ : state)
    {
        for (CCBoneKit* node : nodes)
        {
            node->getArmature()->removeAllEventListener();
        }
        bare = std::min(bare, advanceMicros(nodes, frames));
        for (CCBoneKit* node : nodes)
        {
            // The lambda holds a reference to a local counter, so these listeners must not outlive
            // this function; they are removed right after the pass.
            node->getArmature()->addEventListener(boneKit::FrameEvent::ANIMATION_FRAME_EVENT,
                                                  [&cppEvents](boneKit::Event*) { ++cppEvents; }, "bench");
        }
        cpp = std::min(cpp, advanceMicros(nodes, frames));
        // Without this the Lua pass would also pay for the C++ listeners.
        for (CCBoneKit* node : nodes)
        {
            node->getArmature()->removeAllEventListener();
        }
        luaL_dostring(L, "for _, node in ipairs(nodes) do\n"
                         "  node:registerScriptHandler(function(event) delivered = delivered + 1 end, "
                         "FrameEvent.ANIMATION_FRAME_EVENT)\n"
                         "end");
        lua = std::min(lua, advanceMicros(nodes, frames));
        luaL_dostring(L, "for _, node in ipairs(nodes) do node:unregisterAllScriptHandler() end");
        // Swaps in a new autorelease pool so temporary objects don't pile up from one iteration to
        // the next.
        CCPoolManager::sharedPoolManager()->pop();
        CCPoolManager::sharedPoolManager()->push();
    }
    lua_getglobal(L, "delivered");
    const double luaEvents = lua_tonumber(L, -1);
    lua_pop(L, 1);
    // With bests of 40 bare, 45 C++ and 70 Lua, the costs are 5 and 30 and the ratio is 6. The
    // three minima may come from different iterations.
    const double cppCost = cpp - bare;
    const double luaCost = lua - bare;
    state.counters["bare_advance_us"] = bare;
    state.counters["cpp_delivery_us"] = cppCost;
    state.counters["lua_delivery_us"] = luaCost;
    state.counters["lua_per_cpp"] = luaCost / cppCost;
    // The event totals check the delivery: 10 iterations of 300 frames with 50 skeletons give
    // 150,000 on each side if no event is missed. The warm-up adds none, as it runs without
    // listeners.
    std::printf("%d skeletons, one frame event each per frame: advance %.1f us; delivery to C++ %.1f us, "
                "to Lua %.1f us per frame (Lua/C++ %.1f; %ld C++ and %.0f Lua events)\n",
                kSkeletons, bare, cppCost, luaCost, luaCost / cppCost, cppEvents, luaEvents);
    luaL_dostring(L, "for _, node in ipairs(nodes) do node:release() end nodes = nil "
                     "CCDBManager:destroyInstance()");
    lua_settop(L, 0);
}
// The fixed count sets how many passes each minimum is taken from. The time the library reports
// covers all three passes together, so the result is in the counters.
BENCHMARK(BM_FrameEventDeliveryLuaAndNative)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
