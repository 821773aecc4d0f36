// Scene transitions on a 960 x 640 headless surface: the onEnter cost of the snapshot
// transitions (render-texture creation and the scene snapshots) against a plain scene's onEnter,
// and the time of a director frame during a fade, a cross-fade and a move-in against a frame of
// a plain scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionCrossFade.h"
#include "layers_scenes_transitions_nodes/CCTransitionFade.h"
#include "layers_scenes_transitions_nodes/CCTransitionMoveInL.h"
#include "layers_scenes_transitions_nodes/CCTransitionProgressRadialCCW.h"
#include "support/HeadlessDirector.h"

using namespace lantern;

namespace {

const int kWidth = 960, kHeight = 640;

// The rasteriser's thread count is pinned before any GL context exists.
const bool kThreadsPinned = setenv("LP_NUM_THREADS", "2", 0) == 0;

/** A window-sized background and 20 overlapping half-transparent layers. */
CCScene* busyScene(GLubyte tint)
{
    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(tint, 40, 80, 255)));
    for (int i = 0; i < 20; ++i)
    {
        CCLayerColor* layer = CCLayerColor::create(ccc4(200, tint, 20, 128), 200, 150);
        layer->setPosition(CCPoint(37.0f * i, 23.0f * i));
        scene->addChild(layer);
    }
    return scene;
}

typedef std::function<CCScene*(CCScene*)> Make;

// The incoming scene itself, no transition.
CCScene* plain(CCScene* in) { return in; }

/** The director on the default (3-D) projection runs the outgoing busy scene for a frame;
 *  false (the run skipped) without a surface. */
bool runOutgoing(benchmark::State& state, bench::HeadlessDirector& host)
{
    if (!host.ok() || !kThreadsPinned)
    {
        state.SkipWithError("no headless GL");
        return false;
    }
    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(kCCDirectorProjectionDefault);
    director->runWithScene(busyScene(10));
    host.frame();
    return true;
}

void enterCost(benchmark::State& state, const Make& make)
{
    bench::HeadlessDirector host(kWidth, kHeight, 1 / 60.0);
    if (!runOutgoing(state, host)) return;
    for (auto _ : state)
    {
        state.PauseTiming();
        CCScene* in = busyScene(200);
        CCScene* entered = make(in);
        entered->retain();
        state.ResumeTiming();
        entered->onEnter();
        state.PauseTiming();
        entered->onExit();
        entered->cleanup();
        entered->release();
        CCPoolManager::sharedPoolManager()->pop();
        CCPoolManager::sharedPoolManager()->push();
        state.ResumeTiming();
    }
}

void frameCost(benchmark::State& state, const Make& make)
{
    bench::HeadlessDirector host(kWidth, kHeight, 1 / 60.0);
    if (!runOutgoing(state, host)) return;
    CCDirector::sharedDirector()->replaceScene(make(busyScene(200)));
    host.frame();
    host.frame();
    for (auto _ : state)
    {
        host.frame();
    }
}

const float kLong = 1e6f;  // the transitions stay up for the whole measurement

void BM_EnterPlainScene(benchmark::State& s) { enterCost(s, plain); }
void BM_EnterCrossFade(benchmark::State& s)
{
    enterCost(s, [](CCScene* in) { return CCTransitionCrossFade::create(kLong, in); });
}
void BM_EnterProgressRadial(benchmark::State& s)
{
    enterCost(s, [](CCScene* in) { return CCTransitionProgressRadialCCW::create(kLong, in); });
}
void BM_FramePlainScene(benchmark::State& s) { frameCost(s, plain); }
void BM_FrameFade(benchmark::State& s)
{
    frameCost(s, [](CCScene* in) { return CCTransitionFade::create(kLong, in); });
}
void BM_FrameCrossFade(benchmark::State& s)
{
    frameCost(s, [](CCScene* in) { return CCTransitionCrossFade::create(kLong, in); });
}
void BM_FrameMoveIn(benchmark::State& s)
{
    frameCost(s, [](CCScene* in) { return CCTransitionMoveInL::create(kLong, in); });
}

BENCHMARK(BM_EnterPlainScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterCrossFade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterProgressRadial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePlainScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameCrossFade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameMoveIn)->Unit(benchmark::kMillisecond);

}  // namespace
