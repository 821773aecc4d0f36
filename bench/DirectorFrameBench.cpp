/*
 * Times the director's main loop for an empty scene and for one with 1000 plain nodes. A manually
 * advanced clock gives the frames an even step without waiting for real time, and setup and
 * teardown stay outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/ManualFrameClock.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/view/CCEGLView.h"

using namespace lantern;

namespace {

// One director frame (delta, scheduler pass, clear, visit of a scene with n children, swap,
// pool drain) on a 64x64 headless surface.
void BM_DirectorFrame(benchmark::State& state)
{
    std::unique_ptr<HeadlessGLSurface> surface(HeadlessGLSurface::create(64, 64));
    if (!surface)
    {
        state.SkipWithError("no headless GL");
        return;
    }
    ManualFrameClock clock;
    CCEGLView* view = new CCEGLView();
    view->setSurface(surface.get());
    CCDirector* director = CCDirector::sharedDirector();
    director->setFrameClock(&clock);
    director->setOpenGLView(view);

    CCScene* scene = CCScene::create();
    for (int i = 0; i < state.range(0); ++i)
    {
        scene->addChild(CCNode::create());
    }
    director->runWithScene(scene);
    for (auto _ : state)
    {
        clock.advance(1 / 60.0);
        director->mainLoop();
    }
    // Counts children rather than frames, so the run without children reports zero items.
    state.SetItemsProcessed(state.iterations() * state.range(0));

    director->end();
    // The director gets one more loop after end(). The view, clock and surface it was given must
    // outlive this call, hence the late delete.
    director->mainLoop();
    delete view;
}
BENCHMARK(BM_DirectorFrame)->Arg(0)->Arg(1000);

}  // namespace
