// Frame time of a scene holding one switch: at rest (the reference) and during its 0.2 s
// slide, where every step renders the strip into a new render texture.
#include <benchmark/benchmark.h>

#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/GUI/CCControlExtension/CCControlSwitch.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/HeadlessDirector.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

// Times single frames of a headless director whose scene holds one switch built from flat-coloured
// sprites. Both benchmarks go through run, and its flag decides whether the switch is toggled
// again and again or left alone. They share the scene and the frame call, so the difference
// between their times comes from the sliding.
CCSprite* solid(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    // RGBA8888 takes four bytes a pixel, so an 80 x 40 sprite needs 12,800.
    std::vector<unsigned char> pixels(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    CCTexture2D* t = new CCTexture2D();
    t->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, static_cast<unsigned>(w),
                    static_cast<unsigned>(h), CCSize(static_cast<float>(w), static_cast<float>(h)));
    t->autorelease();
    return CCSprite::createWithTexture(t);
}

void run(benchmark::State& state, bool sliding)
{
    bench::HeadlessDirector host(480, 320, 1.0 / 60);
    if (!host.ok()) {
        state.SkipWithError("no headless GL");
        return;
    }
    CCScene* scene = CCScene::create();
    CCControlSwitch* sw = CCControlSwitch::create(solid(80, 40, 255, 255, 255), solid(80, 40, 255, 0, 0),
                                                  solid(80, 40, 0, 255, 0), solid(40, 40, 0, 0, 255));
    sw->setPosition(CCPoint(240, 160));
    scene->addChild(sw);
    CCDirector::sharedDirector()->runWithScene(scene);
    // Runs the scene's first frame outside the loop, so its setup is not timed.
    host.frame();
    bool on = true;
    int framesInSlide = 0;
    for (auto _ : state) {
        if (sliding && framesInSlide == 0) {
            on = !on;
            sw->setOn(on, true);  // 0.2 s: 12 frames at 60 Hz
            // One more than the 12 frames of the slide: iteration 0 toggles, the count reaches 0
            // after iteration 12, and iteration 13 toggles back. The setOn call itself is timed,
            // in one frame out of 13.
            framesInSlide = 13;
        }
        host.frame();
        if (sliding)
            --framesInSlide;
    }
    CCPoolManager::sharedPoolManager()->pop();
}

void BM_SwitchAtRest(benchmark::State& state) { run(state, false); }
void BM_SwitchSliding(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_SwitchAtRest)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_SwitchSliding)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
