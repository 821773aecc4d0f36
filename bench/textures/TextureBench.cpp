// Texture loading: decode + upload per megapixel for PNG and uncompressed PVR, and the
// loader thread's throughput.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCImage.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

namespace {

// Shared GL state and scratch folder for the benchmarks below. env() builds it once, and the
// generated images live in dir until the destructor removes the whole folder.
struct Env
{
    Env()
    {
        // Both variables have to be in place before the surface creates a GL context, since the
        // driver reads them while starting. The last argument 0 keeps a value that the caller's
        // environment already sets.
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        surface.reset(HeadlessGLSurface::create(16, 16));
        // Reads the limits of the current context, so it has to follow the creation of the
        // surface.
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/lantern-texture-bench-XXXXXX";
        dir = mkdtemp(name);
    }
    ~Env()
    {
        std::string cmd = "rm -rf '" + dir + "'";
        (void)std::system(cmd.c_str());
    }
    std::string png(const std::string& name, int side)
    {
        std::vector<unsigned char> px(static_cast<size_t>(side) * side * 4);
        // The shift term changes every 512 bytes, so the 256-byte cycle of i * 7 does not simply
        // repeat: byte 0 is 0, while byte 512 is 0 ^ 1 = 1.
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>((i * 7) ^ (i >> 9));
        CCImage image;
        image.initWithImageData(px.data(), static_cast<int>(px.size()), kFmtRawData, side, side, 8);
        std::string path = dir + "/" + name;
        image.saveToFile(path.c_str(), false);
        return path;
    }
    std::string pvr(const std::string& name, int side)
    {
        std::string s(52, '\0');
        // Writes v least significant byte first, whatever the host's byte order: put(44, 1) stores
        // 1, 0, 0, 0 at offsets 44 to 47.
        auto put = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        s[0] = 'P', s[1] = 'V', s[2] = 'R', s[3] = 3;
        put(8, 0x61626772u);
        put(12, 0x08080808u);
        put(24, side);
        put(28, side);
        put(44, 1);
        // The pixel data follows the 52-byte header directly, four bytes per pixel: side 1024
        // appends 4,194,304 bytes.
        s.append(static_cast<size_t>(side) * side * 4, '\x5A');
        std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
        return path;
    }
    std::unique_ptr<HeadlessGLSurface> surface;
    std::string dir;
};

Env& env()
{
    // Built on the first call, so no GL context or folder is made before a benchmark asks for one.
    static Env e;
    return e;
}

void perMegapixel(benchmark::State& state, int side)
{
    double mp = double(side) * side / 1e6;
    // The rate is thousandths of a megapixel per second, and inverting it gives milliseconds per
    // megapixel. Ten iterations of side 1024 (1.048576 MP) in 0.1 s give 0.01048576 / 0.1,
    // inverted about 9.54.
    state.counters["ms_per_MP"] = benchmark::Counter(double(state.iterations()) * mp * 1e-3,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PngDecodeUpload(benchmark::State& state)
{
    int side = static_cast<int>(state.range(0));
    std::string path = env().png("bench" + std::to_string(side) + ".png", side);
    for (auto _ : state)
    {
        CCImage* image = new CCImage();
        image->initWithImageFile(path.c_str(), kFmtPng);
        CCTexture2D* texture = new CCTexture2D();
        texture->initWithImage(image);
        // Waits for the upload inside the timed iteration; otherwise the driver could defer that
        // work past the measurement.
        glFinish();
        texture->release();
        image->release();
    }
    perMegapixel(state, side);
}
BENCHMARK(BM_PngDecodeUpload)->Arg(1024)->Unit(benchmark::kMillisecond);

void BM_PvrUncompressedUpload(benchmark::State& state)
{
    int side = static_cast<int>(state.range(0));
    std::string path = env().pvr("bench" + std::to_string(side) + ".pvr", side);
    for (auto _ : state)
    {
        CCTexture2D* texture = new CCTexture2D();
        texture->initWithPVRFile(path.c_str());
        glFinish();
        texture->release();
    }
    perMegapixel(state, side);
}
BENCHMARK(BM_PvrUncompressedUpload)->Arg(1024)->Unit(benchmark::kMillisecond);

class Sink : public CCObject
{
public:
    void loaded(CCObject*) { ++count; }
    int count = 0;
};

// 50 PNGs of 256 x 256 through the loader thread, one delivery per frame as the frame loop does.
void BM_AsyncThroughput(benchmark::State& state)
{
    const int kImages = 50;
    std::vector<std::string> paths;
    for (int i = 0; i < kImages; ++i) paths.push_back(env().png("async" + std::to_string(i) + ".png", 256));
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    Sink* sink = new Sink();
    for (auto _ : state)
    {
        sink->count = 0;
        CCTextureCache* cache = CCTextureCache::sharedTextureCache();
        for (const std::string& p : paths) cache->addImageAsync(p.c_str(), sink, callfuncO_selector(Sink::loaded));
        while (sink->count < kImages)
        {
            scheduler->update(1.0f / 60);
            // Yields to the loader thread between frames, but skips the sleep once the last image
            // has arrived, so that no idle time is added to the iteration.
            if (sink->count < kImages) usleep(100);
        }
        // The next iteration asks for the same paths; textures left in the cache would be found
        // there instead of being loaded again.
        cache->removeAllTextures();
        CCPoolManager::sharedPoolManager()->pop();
        CCPoolManager::sharedPoolManager()->push();
    }
    state.counters["images_per_s"] =
        benchmark::Counter(double(state.iterations()) * kImages, benchmark::Counter::kIsRate);
    sink->release();
    CCTextureCache::purgeSharedTextureCache();
}
// Wall time is needed because the decoding happens on the loader thread while this one sleeps;
// this thread's CPU time would miss it.
BENCHMARK(BM_AsyncThroughput)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
