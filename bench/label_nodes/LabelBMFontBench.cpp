// Layout of a bitmap-font label by text length: setString on labels of 1,000 to 80,000
// characters. Time per character should stay flat as the text grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCLabelBMFont.h"
#include "platform/CCFileUtils.h"
#include "platform/CCImage.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

namespace {

// Describes just the three characters the benchmark text uses. One "AV " advances 9 - 2 + 10 + 4 =
// 21 units, the -2 being the kerning of V after A, so about 19 such groups fit a wrap width of
// 400. The page name and the 64 x 64 scale must match the image saved by writeFont.
const char kFont[] =
    "info face=\"Bench\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=18 base=14 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"bench.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=0\n"
    "char id=86 x=10 y=0 width=11 height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=0\n"
    "kernings count=1\n"
    "kerning first=65 second=86 amount=-2\n";

std::string writeFont()
{
    // An array and not a string literal, because mkdtemp writes the unique suffix into it. Each
    // call therefore yields a new directory and font path.
    char dirTemplate[] = "/tmp/lantern-bmfont-bench-XXXXXX";
    std::string dir = mkdtemp(dirTemplate);
    // A fully white, opaque image of 16,384 bytes is enough, since only layout is measured.
    std::vector<unsigned char> rgba(64 * 64 * 4, 0xFF);
    CCImage image;
    image.initWithImageData(rgba.data(), static_cast<int>(rgba.size()), kFmtRawData, 64, 64, 8);
    image.saveToFile((dir + "/bench.png").c_str(), false);
    FILE* f = std::fopen((dir + "/bench.fnt").c_str(), "w");
    std::fputs(kFont, f);
    std::fclose(f);
    return dir + "/bench.fnt";
}

// Arg 0: characters; arg 1: wrap width (0 = none, so only the glyph pass runs).
void BM_LabelBMFontSetString(benchmark::State& state)
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    std::unique_ptr<HeadlessGLSurface> surface(HeadlessGLSurface::create(64, 64));
    if (!surface)
    {
        state.SkipWithError("no headless GL");
        return;
    }
    // The state cache may still describe the surface of an earlier run, so it is reset for the new
    // context. GPU limits are queried only now because that needs a current context.
    ccGLInvalidateStateCache();
    CCConfiguration::sharedConfiguration()->gatherGPUInfo();
    const std::string fnt = writeFont();
    const size_t length = static_cast<size_t>(state.range(0));
    std::string text;
    for (size_t i = 0; i < length; ++i)
    {
        // Cycles through A, V and space; the index stays within 0 to 2 and never picks the
        // terminating zero.
        text += "AV "[i % 3];
    }
    const float width = static_cast<float>(state.range(1));
    for (auto _ : state)
    {
        // The label is created empty, so the long text is laid out only by setString. Creation
        // itself is still inside the timed loop.
        CCLabelBMFont* label = CCLabelBMFont::create("", fnt.c_str(), width > 0 ? width : kCCLabelAutomaticWidth);
        label->setString(text.c_str());
        benchmark::DoNotOptimize(label->getContentSize());
        // Frees the autoreleased label in every iteration, so its destruction is timed too and
        // memory doesn't grow with the iteration count.
        CCPoolManager::sharedPoolManager()->pop();
    }
    // Rate plus invert turns the count into seconds per character: 2 ms for 10,000 characters is
    // 2e-7 s, shown as 200n.
    state.counters["ns_per_char"] = benchmark::Counter(
        static_cast<double>(state.iterations() * length), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The shared caches are emptied while the surface still exists, so their textures go with a
    // live context and the next run starts cold.
    CCLabelBMFont::purgeCachedData();
    CCTextureCache::purgeSharedTextureCache();
    CCFileUtils::purgeFileUtils();
    CCPoolManager::purgePoolManager();
}
BENCHMARK(BM_LabelBMFontSetString)
    ->Args({1000, 0})->Args({10000, 0})->Args({80000, 0})
    ->Args({1000, 400})->Args({10000, 400})->Args({80000, 400})
    ->Unit(benchmark::kMillisecond);

}  // namespace
