/*
 * Measures tile maps on a headless GL surface: loading a layer from XML, changing one tile, and
 * drawing a map of four layers, with a sprite batch of equal quad count as the yardstick. Each
 * benchmark first builds a Scene, which provides the context and puts a generated tileset in the
 * texture cache, and skips itself when no surface is available. fullCells and mapText then produce
 * the map text outside the timed loop. Maps that must outlive the setup are retained and released
 * by hand, while the loading and batch loops drain the autorelease pool in each iteration.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../tests/lantern/tilemap_parallax_nodes/TMXTestSupport.h"
#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"
#include "support/HeadlessSurface2D.h"

using namespace lantern;
namespace tmx = lantern::test::tmx;

namespace {

// Serves both as the cache key of the generated texture and as the image source in the map text,
// so the two must stay equal.
const char* kTileset = "bench-tiles.png";

/** A headless surface with a 2-D projection, and a 64 x 64 tileset of 8 x 8 tiles in the
 *  texture cache under kTileset. Everything is torn down with the object. */
class Scene
{
public:
    Scene()
    {
        // Without a context no texture can be made; the benchmarks test ok() before using the
        // scene.
        if (!m_surface.ok()) return;
        std::vector<unsigned char> pixels(64 * 64 * 4);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = static_cast<unsigned char>(i * 7);
        }
        CCImage image;
        image.initWithImageData(pixels.data(), static_cast<int>(pixels.size()), kFmtRawData, 64, 64, 8);
        CCTextureCache::sharedTextureCache()->addUIImage(&image, kTileset);
    }
    bool ok() const { return m_surface.ok(); }

private:
    // As a member it is constructed before the constructor's body runs, so the context exists when
    // the tileset is added.
    bench::HeadlessSurface2D m_surface{256};
};

/** Cells of an n x n layer, every one a tile of the 64-tile set (GIDs 1 to 64). */
std::vector<uint32_t> fullCells(int n)
{
    std::vector<uint32_t> cells(static_cast<size_t>(n) * n);
    for (size_t i = 0; i < cells.size(); ++i) {
        // GID 0 means an empty cell, hence the 1: cell 0 gets 1, cell 63 gets 64 and cell 64
        // starts again at 1.
        cells[i] = 1 + static_cast<uint32_t>(i % 64);
    }
    return cells;
}

std::string mapText(int n, int layers, const std::string& compression, const std::vector<uint32_t>& cells)
{
    std::string body = std::string("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"")
                       + kTileset + "\"/></tileset>\n";
    // Layers are named layer0, layer1 and so on, the names the benchmarks look up, and share the
    // same cells.
    for (int i = 0; i < layers; ++i) {
        body += tmx::layer("layer" + std::to_string(i), n, n, tmx::data(cells, compression));
    }
    return tmx::map(body, n, n, 8, 8);
}

// Parse, decode, inflate and set up every quad of one n x n layer.
void BM_LoadLayer(benchmark::State& state, const char* compression)
{
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const std::string text = mapText(n, 1, compression, fullCells(n));
    for (auto _ : state) {
        CCTMXTiledMap* map = CCTMXTiledMap::createWithXML(text.c_str(), "");
        benchmark::DoNotOptimize(map);
        // Frees the autoreleased map, so its teardown is part of the measured time and maps do not
        // pile up.
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["quads"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n * n, benchmark::Counter::kIsRate);
}

// Reference: the same number of quads as one sprite each, added to a sprite batch.
void BM_SpriteBatchReference(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->textureForKey(kTileset);
    for (auto _ : state) {
        // The starting capacity is about a third of what is needed, so growing the batch is
        // included: n = 64 reserves 4096 * 35 / 100 + 1 = 1434 quads for 4096 sprites.
        CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(texture, n * n * 35 / 100 + 1);
        for (int i = 0; i < n * n; ++i) {
            // Walks the 8 x 8 grid of the tileset: sprite 9 takes the tile at (8, 8), and sprite
            // 64 is back at (0, 0).
            CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect((i % 8) * 8, ((i / 8) % 8) * 8, 8, 8));
            sprite->setPosition(CCPoint((i % n) * 8, (i / n) * 8));
            sprite->setAnchorPoint(CCPointZero);
            batch->addChild(sprite);
        }
        batch->visit();
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["quads"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n * n, benchmark::Counter::kIsRate);
}

// One tile set into, and taken out of, the empty middle cell of a full 64 x 64 layer that
// has range(0) tile sprites.
void BM_SetTileGIDMiddleCell(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    const int n = 64;
    std::vector<uint32_t> cells = fullCells(n);
    const CCPoint middle(n / 2, n / 2);
    // Row-major index of the middle cell, 32 + 64 * 32 = 2080. Left empty, it makes the first
    // setTileGID of a pair an insertion and not a replacement.
    cells[n / 2 + n * (n / 2)] = 0;
    CCTMXTiledMap* map = CCTMXTiledMap::createWithXML(mapText(n, 1, "zlib", cells).c_str(), "");
    map->retain();
    CCTMXLayer* layer = map->layerNamed("layer0");
    for (int i = 0; i < state.range(0); ++i) {
        // Asking for a tile creates its sprite. Row 32 is redirected to row 0 to keep off the
        // empty middle cell: i = 32 would give (32, 32) and becomes (32, 0).
        layer->tileAt(CCPoint((i * 37) % n, (i * 11) % n == n / 2 ? 0 : (i * 11) % n));
    }
    for (auto _ : state) {
        // The pair leaves the layer as it was, so each iteration starts from the same state; it
        // counts as two operations below.
        layer->setTileGID(7, middle);
        layer->setTileGID(0, middle);
    }
    state.counters["ops"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate);
    map->release();
}

// One frame of a four-layer 64 x 64 map with 100 tile sprites moving; glFinish included.
void BM_FourLayerMapFrame(benchmark::State& state)
{
    Scene scene;
    if (!scene.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    const int n = 64;
    CCTMXTiledMap* map = CCTMXTiledMap::createWithXML(mapText(n, 4, "zlib", fullCells(n)).c_str(), "");
    map->retain();
    std::vector<CCSprite*> sprites;
    CCTMXLayer* top = map->layerNamed("layer3");
    for (int i = 0; i < 100; ++i) {
        // The 100 sprites cover row 0 and the first 36 cells of row 1 of the topmost layer.
        sprites.push_back(top->tileAt(CCPoint(i % n, i / n)));
    }
    float t = 0;
    for (auto _ : state) {
        t += 1;
        for (CCSprite* s : sprites) {
            // A new angle in each frame forces the quads of these tiles to be updated and not just
            // redrawn.
            s->setRotation(t);
        }
        map->visit();
        glFinish();
    }
    map->release();
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadLayer, zlib, "zlib")->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLayer, gzip, "gzip")->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteBatchReference)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTileGIDMiddleCell)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourLayerMapFrame)->Unit(benchmark::kMillisecond);
