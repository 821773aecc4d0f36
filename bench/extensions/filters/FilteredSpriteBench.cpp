/*
 * Measures what filters cost on sprites, once for whole frames of many sprites and once for a
 * chain of filters set on a single sprite. Both benchmarks start a headless director first and
 * skip with an error when it has no GL, since textures, filters and frames all depend on that
 * context. Setup objects are created inside a pushed autorelease pool, and whatever must survive
 * its pop is handed to the director or retained beforehand. Each timed pass ends with glFinish, so
 * the figures include the rendering and not just the queuing of GL commands.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCString.h"
#include "extensions/filters/filters/CCBlurFilter.h"
#include "extensions/filters/filters/CCBrightnessFilter.h"
#include "extensions/filters/filters/CCContrastFilter.h"
#include "extensions/filters/filters/CCDropShadowFilter.h"
#include "extensions/filters/filters/CCExposureFilter.h"
#include "extensions/filters/filters/CCGammaFilter.h"
#include "extensions/filters/filters/CCGrayFilter.h"
#include "extensions/filters/filters/CCHazeFilter.h"
#include "extensions/filters/filters/CCHueFilter.h"
#include "extensions/filters/filters/CCMaskFilter.h"
#include "extensions/filters/filters/CCRGBFilter.h"
#include "extensions/filters/filters/CCSaturationFilter.h"
#include "extensions/filters/filters/CCSharpenFilter.h"
#include "extensions/filters/nodes/CCFilteredSprite.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/HeadlessDirector.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

struct Kind
{
    const char* name;
    // Empty for the plain sprite. The benchmark tests it before calling, because calling an empty
    // std::function throws std::bad_function_call.
    std::function<CCFilter*()> make;
};

// The position in the list is the benchmark argument: 0 is the unfiltered baseline and 18 the
// mask. The DenseRange(0, 18) below has to change along with the list, since the index isn't
// checked.
const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all = {
        {"plain sprite", nullptr},
        {"brightness", [] { return CCBrightnessFilter::create(0.2f); }},
        {"contrast", [] { return CCContrastFilter::create(1.5f); }},
        {"exposure", [] { return CCExposureFilter::create(0.5f); }},
        {"gamma", [] { return CCGammaFilter::create(2); }},
        {"hue", [] { return CCHueFilter::create(90); }},
        {"saturation", [] { return CCSaturationFilter::create(0.5f); }},
        {"rgb", [] { return CCRGBFilter::create(0.5f, 1, 1.5f); }},
        {"haze", [] { return CCHazeFilter::create(0.2f, 0.1f); }},
        {"gray", [] { return CCGrayFilter::create(); }},
        {"hblur", [] { return CCHBlurFilter::create(0.05f); }},
        {"vblur", [] { return CCVBlurFilter::create(0.05f); }},
        {"gaussian hblur", [] { return CCGaussianHBlurFilter::create(4); }},
        {"gaussian vblur", [] { return CCGaussianVBlurFilter::create(4); }},
        {"zoom blur", [] { return CCZoomBlurFilter::create(2, 0.5f, 0.5f); }},
        {"motion blur", [] { return CCMotionBlurFilter::create(2, 30); }},
        {"sharpen", [] { return CCSharpenFilter::create(0.5f, 1); }},
        {"drop shadow", [] { return CCDropShadowFilter::create(); }},
        {"mask", [] { return CCMaskFilter::createWithSpriteFrameName(CCString::create("mask")); }},
    };
    return all;
}

// An autoreleased opaque gradient of the size.
CCTexture2D* gradient(int size)
{
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<size_t>(size) * size * 4);
    // Red ramps with x and green with y, while blue stays 128 and alpha 255. For size 128 the last
    // column gets 127 * 255 / 128 = 253, so the integer division never reaches 255.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c : {x * 255 / size, y * 255 / size, 128, 255})
                pixels.push_back(static_cast<unsigned char>(c));
    CCTexture2D* texture = new CCTexture2D();
    texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, size, size, CCSize(size, size));
    texture->autorelease();
    return texture;
}

// One director frame, finished on the GL side, of 100 sprites of 128 x 128 on a 512 x 512
// surface, plain or each through its own filter of one kind.
void BM_HundredFilteredSprites(benchmark::State& state)
{
    // The final 0 keeps a value already set in the environment. Both variables must be in place
    // before the host brings up GL.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    const Kind& kind = kinds()[static_cast<size_t>(state.range(0))];
    bench::HeadlessDirector host(512, 512, 1 / 60.0);
    if (!host.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    CCPoolManager::sharedPoolManager()->push();
    CCTexture2D* texture = gradient(128);
    // The mask entry looks its frame up by this name, so the frame has to be in the cache before
    // any filter is made.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 128, 128)), "mask");
    CCScene* scene = CCScene::create();
    for (int i = 0; i < 100; ++i)
    {
        CCSprite* sprite = nullptr;
        if (kind.make)
        {
            CCFilteredSpriteWithOne* filtered = CCFilteredSpriteWithOne::createWithTexture(texture);
            filtered->setFilter(kind.make());
            sprite = filtered;
        }
        else
        {
            sprite = CCSprite::createWithTexture(texture);
        }
        // Ten columns and ten rows, 38 apart, so neighbours overlap heavily. Sprite 99 sits at 64
        // + 9 * 38 = 406 on both axes, and its 128-pixel square, centred there, ends at 470,
        // inside the 512 surface.
        sprite->setPosition(CCPoint(64 + (i % 10) * 38, 64 + (i / 10) * 38));
        scene->addChild(sprite);
    }
    // The scene goes to the director before the pop, which drops the pool's references to
    // everything built above.
    CCDirector::sharedDirector()->runWithScene(scene);
    CCPoolManager::sharedPoolManager()->pop();
    // One untimed frame takes the scene start and other first-use work out of the measurement.
    host.frame();
    for (auto _ : state)
    {
        host.frame();
        glFinish();
    }
    state.SetLabel(kind.name);
    // The cache is shared between runs, so the frame and its texture are dropped while this run's
    // GL context still exists.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
}
BENCHMARK(BM_HundredFilteredSprites)->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

// One bake of brightness, horizontal blur and saturation through a multi-filter sprite.
void BM_ThreeFilterBake(benchmark::State& state)
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    const int size = static_cast<int>(state.range(0));
    bench::HeadlessDirector host(1024, 1024, 1 / 60.0);
    if (!host.ok())
    {
        state.SkipWithError("no headless GL");
        return;
    }
    CCPoolManager::sharedPoolManager()->push();
    CCFilteredSpriteWithMulti* sprite = CCFilteredSpriteWithMulti::createWithTexture(gradient(size));
    sprite->retain();
    CCArray* chain = CCArray::create(CCBrightnessFilter::create(0.1f), CCHBlurFilter::create(0.02f),
                                     CCSaturationFilter::create(0.5f), nullptr);
    // Sprite and chain are both used after the pop, so each needs its own reference, given back at
    // the end.
    chain->retain();
    CCPoolManager::sharedPoolManager()->pop();
    for (auto _ : state)
    {
        // A pool per iteration frees the temporaries of that bake at once, instead of letting them
        // pile up over the run.
        CCPoolManager::sharedPoolManager()->push();
        sprite->setFilters(chain);
        glFinish();
        CCPoolManager::sharedPoolManager()->pop();
    }
    chain->release();
    sprite->release();
}
BENCHMARK(BM_ThreeFilterBake)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
