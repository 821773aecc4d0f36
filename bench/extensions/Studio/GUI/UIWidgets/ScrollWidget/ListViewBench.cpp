// A list view of fixed-size items, 100 and 1,000 in the same run: CPU time per frame (update,
// visit and draw) while dragging one move per frame and while gliding with inertia, appending
// one more item plus the frame that refreshes the list, and heap allocations per update while
// gliding. Prints the 1,000/100 ratio of each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "CCDirector.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessDirector.h"

using namespace lantern;
using namespace lantern::ui;

namespace {

const double kFrame = 1.0 / 60;

ccColor3B shade(int i) { return {static_cast<GLubyte>(40 + i % 200), 90, 160}; }

/** A 200 x 30 item with a solid background. */
Layout* item(int i)
{
    Layout* l = Layout::create();
    l->setSize(CCSize(200, 30));
    l->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    l->setBackGroundColor(shade(i));
    return l;
}

/** A running 200 x 300 vertical list of n items at (100, 10) on a 480 x 320 surface. */
class ListHost
{
public:
    explicit ListHost(int n) : m_director(480, 320, kFrame)
    {
        if (!m_director.ok())
            return;
        CCScene* scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        list = ListView::create();
        list->setSize(CCSize(200, 300));
        list->setPosition(CCPoint(100, 10));
        list->setItemsMargin(2);
        for (int i = 0; i < n; ++i)
            list->pushBackCustomItem(item(i));
        scene->addChild(list);
        for (int i = 0; i < 3; ++i)
            frame();
    }
    bool ok() const { return m_director.ok() && list; }
    void frame() { m_director.frame(); }

    /** A press, 100 points of drag in 0.05 s and a release: inertia at its cap, upward while
     *  up is set, else downward. */
    void fling(bool up)
    {
        const CCPoint from(200, up ? 60 : 260);
        list->handlePressLogic(from);
        list->update(0.05f);
        const CCPoint to(200, 160);
        list->handleMoveLogic(to);
        list->handleReleaseLogic(to);
    }

    ListView* list = nullptr;

private:
    bench::HeadlessDirector m_director;
};

void BM_DragFrame(benchmark::State& state)
{
    ListHost host(static_cast<int>(state.range(0)));
    if (!host.ok())
        return state.SkipWithError("no GL surface");
    float y = 150;
    float step = 1;
    int frames = 0;
    host.list->handlePressLogic(CCPoint(200, y));
    for (auto _ : state)
    {
        if (++frames % 200 == 0)
            step = -step;
        y += step;
        host.list->handleMoveLogic(CCPoint(200, y));
        host.frame();
    }
    host.list->handleReleaseLogic(CCPoint(200, y));
}
BENCHMARK(BM_DragFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GlideFrame(benchmark::State& state)
{
    ListHost host(static_cast<int>(state.range(0)));
    if (!host.ok())
        return state.SkipWithError("no GL surface");
    int frames = 0;
    bool up = true;
    host.fling(up);
    for (auto _ : state)
    {
        if (++frames % 50 == 0)
        {
            state.PauseTiming();
            up = !up;
            host.fling(up);
            state.ResumeTiming();
        }
        host.frame();
    }
}
BENCHMARK(BM_GlideFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PushBackAndRefresh(benchmark::State& state)
{
    ListHost host(static_cast<int>(state.range(0)));
    if (!host.ok())
        return state.SkipWithError("no GL surface");
    int i = 0;
    for (auto _ : state)
    {
        host.list->pushBackCustomItem(item(i++));
        host.frame();
        state.PauseTiming();
        host.list->removeLastItem();
        host.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PushBackAndRefresh)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_GlideUpdateAllocations(benchmark::State& state)
{
    ListHost host(static_cast<int>(state.range(0)));
    if (!host.ok())
        return state.SkipWithError("no GL surface");
    int updates = 0;
    bool up = true;
    long allocations = 0;
    host.fling(up);
    for (auto _ : state)
    {
        if (++updates % 50 == 0)
        {
            up = !up;
            host.fling(up);
        }
        const long before = g_allocations.load(std::memory_order_relaxed);
        host.list->update(static_cast<float>(kFrame));
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_update"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GlideUpdateAllocations)->Arg(100)->Arg(1000);

/** Console output, plus the CPU time per iteration of each run, for the ratios. */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                cpuPerIteration[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> cpuPerIteration;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"BM_DragFrame", "BM_GlideFrame", "BM_PushBackAndRefresh"})
    {
        auto large = reporter.cpuPerIteration.find(std::string(name) + "/1000");
        auto small = reporter.cpuPerIteration.find(std::string(name) + "/100");
        if (large != reporter.cpuPerIteration.end() && small != reporter.cpuPerIteration.end() && small->second > 0)
            std::printf("%s 1000/100 items: %.2f (%.1f us vs %.1f us CPU per frame)\n", name,
                        large->second / small->second, large->second, small->second);
    }
    benchmark::Shutdown();
    return 0;
}
