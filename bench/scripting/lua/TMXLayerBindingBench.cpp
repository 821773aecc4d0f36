// Cost of the per-frame collision check scripts make, layer:tileGIDAt(ccp(x, y)), against the
// plain node call node:getPositionX() in the same run. "per_call" is the time of one call,
// the ccp record built in the loop included.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../../tests/lantern/tilemap_parallax_nodes/TMXTestSupport.h"
#include "CCConfiguration.h"
#include "bench/scripting/lua/LuaCallLoop.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCImage.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"

using namespace lantern;
namespace tmx = lantern::test::tmx;

namespace {

// Each benchmark passes one Lua expression to runLoop, which builds a GL surface, a 64x64 tile
// texture, a map and a Lua stack from scratch, then times that expression. The map reaches Lua as
// the global text, and the script leaves map, layer and pt as globals that the timed loop takes as
// locals. Teardown resets the shared caches, so the next benchmark starts with fresh ones.
const int kCalls = 100000;
const int kSide = 32;

void runLoop(benchmark::State& state, const char* call)
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    std::unique_ptr<HeadlessGLSurface> surface(HeadlessGLSurface::create(64, 64));
    if (!surface)
    {
        state.SkipWithError("no headless GL");
        return;
    }
    // The state cache is process-wide and may describe an earlier benchmark's context, so it is
    // reset before this new one is used.
    ccGLInvalidateStateCache();
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    std::vector<unsigned char> pixels(64 * 64 * 4, 200);
    CCImage image;
    image.initWithImageData(pixels.data(), static_cast<int>(pixels.size()), kFmtRawData, 64, 64, 8);
    CCTextureCache::sharedTextureCache()->addUIImage(&image, "bench-tiles.png");

    std::vector<uint32_t> cells(kSide * kSide);
    // Every third cell is empty and the rest use gids 1 to 64, the 8x8 tiles of the 64x64 image: i
    // = 3 gives 0, i = 127 gives 1 + 63 = 64.
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = i % 3 ? 1 + static_cast<uint32_t>(i % 64) : 0;
    const std::string text = tmx::map("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\">"
                                      "<image source=\"bench-tiles.png\"/></tileset>\n" +
                                          tmx::layer("walls", kSide, kSide, tmx::data(cells)),
                                      kSide, kSide, 8, 8);

    CCLuaStack* stack = CCLuaStack::create();
    stack->retain();
    lua_State* L = stack->getLuaState();
    lua_pushlstring(L, text.data(), text.size());
    lua_setglobal(L, "text");
    if (luaL_dostring(L, "map = CCTMXTiledMap:createWithXML(text, '') map:retain() layer = map:layerNamed('walls') pt = ccp(5, 7)") != 0)
        state.SkipWithError(lua_tostring(L, -1));
    else
        bench::runLuaCallLoop(state, L, "local layer, node, pt = layer, map, pt", call, kCalls);
    luaL_dostring(L, "map:release()");
    stack->release();
    // These purges run while surface still exists, since it is destroyed only on return, so GL
    // objects are freed with their context alive.
    CCPoolManager::purgePoolManager();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCConfiguration::purgeConfiguration();
    ccGLInvalidateStateCache();
}

void BM_TileGIDAt(benchmark::State& state)
{
    // Both remainders stay inside the 32x32 layer, and as 32 and 31 share no factor, 992 different
    // cells come up before the pattern repeats.
    runLoop(state, "layer:tileGIDAt(ccp(i % 32, i % 31))");
}

// The same check with a point built once.
void BM_TileGIDAtPoint(benchmark::State& state)
{
    runLoop(state, "layer:tileGIDAt(pt)");
}

// Reference: a node getter of the same binding scheme.
void BM_GetPositionX(benchmark::State& state)
{
    runLoop(state, "node:getPositionX()");
}

BENCHMARK(BM_TileGIDAt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TileGIDAtPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetPositionX)->Unit(benchmark::kMillisecond);

}  // namespace
