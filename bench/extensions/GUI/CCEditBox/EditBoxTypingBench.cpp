// Typing into a focused edit box: a frame that brings 1, 100 or 1,000 characters, over a field
// that already holds 0 or 20,000 of them. The reference is the frame with nothing typed; a
// frame's time should follow what the box shows, not what it holds or how much came at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/HostTextRenderer.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/view/EAGLView.h"
#include "platform/linux/view/HostTextInput.h"
#include "support/HeadlessDirector.h"

using namespace lantern;
using namespace lantern::extension;

namespace {

// Arg 0: characters typed a frame; arg 1: characters the field holds before.
void BM_EditBoxTypingFrame(benchmark::State& state)
{
    std::unique_ptr<EAGLView> eagl;  // goes after the director has ended
    bench::HeadlessDirector host(480, 320, 1.0 / 60);
    if (host.ok())
    {
        eagl.reset(EAGLView::viewWithFrame(CCRect(0, 0, 480, 320), HeadlessGLSurface::create(8, 8),
                                           kEAGLColorFormatRGBA8, 0x88F0, false, false, 0));
    }
    if (!eagl)
    {
        state.SkipWithError("no headless GL");
        return;
    }
    eagl->didMoveToWindow();
    CCScene* scene = CCScene::create();
    CCEditBox* box = CCEditBox::create(CCSize(200, 40), nullptr);
    box->setPosition(CCPoint(240, 160));
    scene->addChild(box);
    CCDirector::sharedDirector()->runWithScene(scene);
    box->touchDownAction(box, 0);  // opens the keyboard
    host.frame();

    const int perFrame = static_cast<int>(state.range(0));
    const std::string held(static_cast<size_t>(state.range(1)), 'm');
    const host::HostTextRenderer& renderer = host::HostTextRenderer::shared();
    unsigned long renders = 0;
    long frames = 0;
    long typed = 0;  // what shows changes every frame
    for (auto _ : state)
    {
        if (frames % 20 == 0)
        {
            state.PauseTiming();
            box->setText(held.c_str());
            host.frame();
            state.ResumeTiming();
        }
        const unsigned long before = renderer.renders();
        for (int i = 0; i < perFrame; ++i)
        {
            HostTextInput::typeText(eagl.get(), std::string(1, static_cast<char>('a' + typed++ % 26)));
        }
        host.frame();
        renders += renderer.renders() - before;
        ++frames;
    }
    state.counters["renders_per_frame"] = static_cast<double>(renders) / static_cast<double>(frames);
    if (perFrame > 0)
    {
        state.counters["time_per_char"] = benchmark::Counter(static_cast<double>(frames) * perFrame,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    scene->removeAllChildrenWithCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
}

BENCHMARK(BM_EditBoxTypingFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1, 20000})
    ->Args({1000, 20000})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

}  // namespace
