/*
 * Measures the frame cost of particle systems and the load cost of a tile map on a headless GL
 * surface. Each benchmark opens the GL scope first, since textures and systems are built on it,
 * and skips with an error when there is no GL. Systems are filled untimed and then stepped by
 * direct update calls with a fixed dt. Where two approaches are compared, they take turns inside
 * one loop, each half closed by glFinish, and the counters come from a steady clock read around
 * the work.
 */
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "math/gl_matrix.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/image_support/TGAlib.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTileMapAtlas.h"
#include "support/HeadlessSurface2D.h"

using namespace lantern;

namespace {

const float kDt = 1 / 60.0f;
// Size of one particle's quad, the unit of both the whole-pool upload and the byte counters.
const size_t kQuadBytes = sizeof(ccV3F_C4B_T2F_Quad);

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

/** A headless surface with a 2-D projection and a white 16 x 16 texture, and the engine caches
 *  emptied afterwards. */
class GLScope
{
public:
    GLScope()
    {
        // Without GL the texture stays null, which the destructor's CC_SAFE_RELEASE accepts;
        // callers must check ok() before using it.
        if (!m_surface.ok()) return;
        std::vector<unsigned char> spot(16 * 16 * 4, 0xFF);
        texture = new CCTexture2D();
        texture->initWithData(spot.data(), kCCTexture2DPixelFormat_RGBA8888, 16, 16, CCSize(16, 16));
    }
    // The body runs before the member m_surface is destroyed, so this reference to the texture is
    // dropped while the surface still exists.
    ~GLScope()
    {
        CC_SAFE_RELEASE(texture);
    }
    bool ok() const { return m_surface.ok(); }
    CCTexture2D* texture = nullptr;

private:
    bench::HeadlessSurface2D m_surface{256};
};

/** The reference upload: the whole pool every frame, live or not. */
class WholePoolSystem : public CCParticleSystemQuad
{
public:
    // Sends m_uAllocatedParticles quads from the start of the array, whatever the live count: a
    // pool of 10,000 with 1,000 live still sends 10,000. The last bind leaves no array buffer
    // bound for later GL code.
    void postStep() override
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
        glBufferSubData(GL_ARRAY_BUFFER, 0, kQuadBytes * m_uAllocatedParticles, m_pQuads);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
};

/** A pool of `total` particles, `live` of them born at once and no more later, none dying
 *  while measured. */
template <class System = CCParticleSystemQuad>
System* makeSystem(CCTexture2D* texture, unsigned int total, unsigned int live, int mode, bool rotated)
{
    System* s = new System();
    s->initWithTotalParticles(total);
    // The caller gets an autoreleased system and must retain it, or give it to a parent, to keep
    // it past the pool's next pop.
    s->autorelease();
    s->setTexture(texture);
    s->setEmitterMode(mode);
    s->setDuration(kCCParticleDurationInfinity);
    // At 60 steps a second, a life of 1e6 seconds lasts about 60 million updates, so the live
    // count holds still during a run.
    s->setLife(1e6f);
    s->setAngle(90);
    s->setAngleVar(180);
    s->setStartSize(4);
    s->setStartSizeVar(2);
    s->setEndSize(kCCParticleStartSizeEqualToEndSize);
    s->setStartColor(ccc4f(1, 0.5f, 0.2f, 1));
    s->setEndColor(ccc4f(0.2f, 0.2f, 1, 0.5f));
    s->setPosVar(CCPoint(100, 100));
    if (rotated)
    {
        // Spin goes from 0 to 360 degrees over the whole life, about 6e-6 degrees per step: tiny,
        // but no longer zero.
        s->setStartSpin(0);
        s->setEndSpin(360);
    }
    // Gravity and radius modes have separate settings, so only those of the mode chosen above are
    // set.
    if (mode == kCCParticleModeGravity)
    {
        s->setSpeed(0.5f);
        s->setSpeedVar(0.2f);
        s->setGravity(CCPoint(0, -0.01f));
        s->setRadialAccel(0.01f);
        s->setTangentialAccel(0.01f);
    }
    else
    {
        // The start radius runs from 20 to 100 (60 plus or minus 40), which around the centre
        // (128, 128) stays within 28 to 228 on the 256 surface.
        s->setStartRadius(60);
        s->setStartRadiusVar(40);
        s->setEndRadius(20);
        s->setRotatePerSecond(30);
        s->setRotatePerSecondVar(10);
    }
    s->setPosition(CCPoint(128, 128));
    // With no emission, update adds no particles, and the loop below alone decides the live count;
    // live must not exceed total, or the pool has no room for the rest.
    s->setEmissionRate(0);
    for (unsigned int i = 0; i < live; i++)
    {
        s->addParticle();
    }
    s->update(kDt);
    return s;
}

// 10,000 live particles in one stand-alone system, fixed dt, seeded. Arguments: mode (0 gravity,
// 1 radius), draw (0 update only, 1 update + draw + glFinish), rotated (0 spin 0, 1 spinning).
// ns_per_particle is wall time per particle per frame.
void BM_ParticleFrame(benchmark::State& state)
{
    srand(1);
    GLScope gl;
    if (!gl.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    const unsigned int n = 10000;
    const bool draw = state.range(1) != 0;
    CCParticleSystemQuad* s = makeSystem(gl.texture, n, n, static_cast<int>(state.range(0)), state.range(2) != 0);
    s->retain();
    if (draw)
    {
        s->visit();  // shader variants are compiled before timing starts
        // Waits for the warm-up draw, so its GPU work does not run into the first timed frame.
        glFinish();
    }
    Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        s->update(kDt);
        if (draw)
        {
            s->visit();
            // Makes the frame's GPU work part of its own time instead of leaving it queued for a
            // later frame.
            glFinish();
        }
    }
    const double wall = seconds(start, Clock::now());
    // Seconds per frame over n, in nanoseconds: a 1 ms frame gives 1e-3 / 10000 * 1e9 = 100.
    state.counters["ns_per_particle"] = wall / static_cast<double>(state.iterations()) / n * 1e9;
    state.counters["live"] = s->getParticleCount();
    s->release();
}
// Spinning is measured with update only; the two drawn runs compare the modes without it.
BENCHMARK(BM_ParticleFrame)
    ->ArgNames({"radius", "draw", "rotated"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 0, 1})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One stand-alone system of 10,000 against 20 systems of 500 in one batch node, updated and
// drawn (glFinish) in turn in the same iteration; the ratio is batched time over stand-alone.
void BM_StandaloneVsBatched(benchmark::State& state)
{
    srand(2);
    GLScope gl;
    if (!gl.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    CCParticleSystemQuad* alone = makeSystem(gl.texture, 10000, 10000, kCCParticleModeGravity, false);
    alone->retain();
    // The capacity matches the children exactly, 20 systems of 500 quads, and both sides simulate
    // 10,000 particles.
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(gl.texture, 10000);
    batch->retain();
    std::vector<CCParticleSystemQuad*> children;
    for (int i = 0; i < 20; i++)
    {
        CCParticleSystemQuad* s = makeSystem(gl.texture, 500, 500, kCCParticleModeGravity, false);
        // The children use the same texture as the batch, because a batch draws them all with one
        // texture.
        batch->addChild(s);
        children.push_back(s);
    }
    alone->visit();  // shader variants are compiled before timing starts
    batch->visit();
    glFinish();
    double aloneSeconds = 0, batchedSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        alone->update(kDt);
        alone->visit();
        glFinish();
        Clock::time_point t1 = Clock::now();
        // The children are stepped here one by one; the visit of the batch that follows is for
        // drawing.
        for (CCParticleSystemQuad* s : children)
        {
            s->update(kDt);
        }
        batch->visit();
        glFinish();
        Clock::time_point t2 = Clock::now();
        aloneSeconds += seconds(t0, t1);
        batchedSeconds += seconds(t1, t2);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["standalone_ns_per_particle"] = aloneSeconds / frames / 10000 * 1e9;
    state.counters["batched_ns_per_particle"] = batchedSeconds / frames / 10000 * 1e9;
    // The frame count cancels out, so the totals can be divided directly; below 1 the batch is
    // faster.
    state.counters["batched_over_standalone"] = batchedSeconds / aloneSeconds;
    alone->release();
    batch->release();
}
BENCHMARK(BM_StandaloneVsBatched)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Bytes sent to the GPU per frame by a pool of 10,000 with 1,000 live (a burst dying down):
// the live quads only, against the whole pool as reference, each updated and drawn.
void BM_UploadLiveVsWholePool(benchmark::State& state)
{
    srand(3);
    GLScope gl;
    if (!gl.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    const unsigned int total = 10000, live = 1000;
    CCParticleSystemQuad* prefix = makeSystem(gl.texture, total, live, kCCParticleModeGravity, false);
    // Same settings as the system above, so the two differ only in what postStep uploads.
    WholePoolSystem* whole = makeSystem<WholePoolSystem>(gl.texture, total, live, kCCParticleModeGravity, false);
    prefix->retain();
    whole->retain();
    prefix->visit();
    whole->visit();
    glFinish();
    double prefixSeconds = 0, wholeSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        prefix->update(kDt);
        prefix->visit();
        glFinish();
        Clock::time_point t1 = Clock::now();
        whole->update(kDt);
        whole->visit();
        glFinish();
        Clock::time_point t2 = Clock::now();
        prefixSeconds += seconds(t0, t1);
        wholeSeconds += seconds(t1, t2);
    }
    const double frames = static_cast<double>(state.iterations());
    // Both byte figures are computed from quad counts after the loop, not observed at the GL
    // calls.
    state.counters["live_bytes_per_frame"] = static_cast<double>(prefix->getParticleIndex() * kQuadBytes);
    state.counters["pool_bytes_per_frame"] = static_cast<double>(total * kQuadBytes);
    state.counters["live_us_per_frame"] = prefixSeconds / frames * 1e6;
    state.counters["pool_us_per_frame"] = wholeSeconds / frames * 1e6;
    state.counters["live_over_pool"] = prefixSeconds / wholeSeconds;
    prefix->release();
    whole->release();
}
BENCHMARK(BM_UploadLiveVsWholePool)->UseRealTime()->Unit(benchmark::kMicrosecond);

/** A 256 x 256 map image whose every cell has a tile, and a tile image of 16 x 16 tiles. */
struct MapFiles
{
    MapFiles()
    {
        // The process id keeps runs going on at the same time in separate directories.
        dir = "/tmp/lantern_particle_bench_" + std::to_string(getpid());
        mkdir(dir.c_str(), 0700);
        // An 18-byte TGA header: type 2 is uncompressed true colour, and 16 holds the bits per
        // pixel. Sizes are little-endian, so a 1 in the high byte with a 0 in the low one means
        // 256.
        std::string bytes(18, '\0');
        bytes[2] = 2;
        bytes[13] = 1;  // width 256
        bytes[15] = 1;  // height 256
        bytes[16] = 24;
        for (int i = 0; i < 256 * 256; i++)
        {
            // Red is the tile index and 0 would mean an empty cell, so it cycles through 1 to 255:
            // cell 254 gets 255 and cell 255 gets 1 again.
            bytes += {static_cast<char>(i & 0x7F), 0, static_cast<char>(1 + i % 255)};  // blue, green, red
        }
        map = dir + "/map.tga";
        FILE* f = fopen(map.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        // 256 / 16 gives 16 columns and 16 rows, 256 tiles in all, enough for the highest index of
        // 255.
        std::vector<unsigned char> pixels(256 * 256 * 4, 0xC0);
        CCImage image;
        image.initWithImageData(pixels.data(), static_cast<int>(pixels.size()), kFmtRawData, 256, 256, 8);
        tiles = dir + "/tiles.png";
        image.saveToFile(tiles.c_str(), false);
    }
    ~MapFiles()
    {
        // The files go first, because rmdir only removes an empty directory.
        remove(map.c_str());
        remove(tiles.c_str());
        rmdir(dir.c_str());
    }
    std::string dir, map, tiles;
};

// Loading a 256 x 256 TGA map (65,536 quads) against reading its TGA alone as reference.
void BM_TileMapAtlasLoad(benchmark::State& state)
{
    GLScope gl;
    if (!gl.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    MapFiles files;
    // Loaded before the clock starts, so the atlas runs measure the map and its quads, not the
    // decoding of the PNG.
    CCTextureCache::sharedTextureCache()->addImage(files.tiles.c_str());  // the tile image stays cached
    const bool tgaOnly = state.range(0) != 0;
    Clock::time_point start = Clock::now();
    for (auto _ : state)
    {
        if (tgaOnly)
        {
            tImageTGA* tga = tgaLoad(files.map.c_str());
            benchmark::DoNotOptimize(tga);
            tgaDestroy(tga);
        }
        else
        {
            CCTileMapAtlas* m = CCTileMapAtlas::create(files.tiles.c_str(), files.map.c_str(), 16, 16);
            benchmark::DoNotOptimize(m);
            // Drops the autoreleased atlas in each iteration, so atlases do not pile up; its
            // destruction counts in the time, as tgaDestroy does in the other branch.
            CCPoolManager::sharedPoolManager()->pop();
        }
    }
    const double wall = seconds(start, Clock::now());
    // Ten loads in 0.1 s would give 655,360 cells over 100 ms, or about 6,554 per ms.
    state.counters["cells_per_ms"] = 256.0 * 256.0 * static_cast<double>(state.iterations()) / (wall * 1000);
}
BENCHMARK(BM_TileMapAtlasLoad)->ArgName("tga_only")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
