// The action manager's per-frame tick over many running actions: composed (repeat-forever of
// a sequence of an eased move and its reverse) against a bare move, call-function churn, and
// heap allocations per steady-state tick. Prints the composed/bare ratio of the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "actions/CCActionManager.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCEaseInOut.h"
#include "actions/CCMoveBy.h"
#include "actions/CCRepeatForever.h"
#include "actions/CCSequence.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "support/AllocationCounter.h"
#include "support/CounterReporter.h"

using namespace lantern;

namespace {

const float kFrame = 1.0f / 60;

// A one-second move of 50 units and its reverse make a two-second cycle that ends where it began,
// so the node does not drift however long the run lasts. The nullptr ends the variadic argument
// list. The actions are autoreleased, so the caller needs a pool in place.
CCAction* composedAction()
{
    CCActionInterval* eased = CCEaseInOut::create(CCMoveBy::create(1, CCPoint(50, 0)), 2);
    return CCRepeatForever::create(CCSequence::create(eased, eased->reverse(), nullptr));
}

// Distance and duration are equal, which makes the speed one unit per second.
CCAction* bareAction()
{
    // Long enough never to finish during the run.
    return CCMoveBy::create(1e9f, CCPoint(1e9f, 0));
}

/** n nodes, each running one action from make(), ticked once per iteration. */
template <typename Make>
void tickActions(benchmark::State& state, Make make)
{
    const int n = static_cast<int>(state.range(0));
    // This pool catches the autoreleased actions from make(). It is popped once they have been
    // added, so the timed loop starts with the setup's temporaries already gone.
    CCPoolManager::sharedPoolManager()->push();
    CCActionManager* manager = new CCActionManager();
    std::vector<CCNode*> nodes;
    nodes.reserve(n);
    for (int i = 0; i < n; ++i)
    {
        CCNode* node = new CCNode();
        node->init();
        manager->addAction(make(), node, false);
        nodes.push_back(node);
    }
    CCPoolManager::sharedPoolManager()->pop();
    // 120 ticks of 1/60 s cover two seconds, one full cycle of the composed action. Both halves of
    // the sequence have then run once, and their first-use work is not counted as steady state.
    for (int i = 0; i < 120; ++i)
        manager->update(kFrame);

    // Read after the warm-up, so the difference below covers the ticks of the timed loop and not
    // the setup.
    const long before = g_allocations.load();
    for (auto _ : state)
        manager->update(kFrame);
    const long allocations = g_allocations.load() - before;

    // Holds seconds per action per tick, not nanoseconds, because the inverted rate is seconds
    // divided by the count. main() scales it for printing.
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
    // The manager lets go of its last references to the actions as a frame's end would.
    CCPoolManager::sharedPoolManager()->push();
    manager->release();
    for (CCNode* node : nodes)
        node->release();
    CCPoolManager::sharedPoolManager()->pop();
}

void BM_ComposedTick(benchmark::State& state)
{
    tickActions(state, composedAction);
}
BENCHMARK(BM_ComposedTick)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_BareMoveTick(benchmark::State& state)
{
    tickActions(state, bareAction);
}
BENCHMARK(BM_BareMoveTick)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Counts its calls so that the benchmark can prove that the actions ran. The node parameter is
// there to fit the callfuncN selector type.
class Sink : public CCObject
{
public:
    void hit(CCNode*) { ++hits; }
    long hits = 0;
};

// 1,000 call-function actions created, run (one tick) and freed per frame.
void BM_CallFuncChurn(benchmark::State& state)
{
    const int n = 1000;
    CCActionManager* manager = new CCActionManager();
    Sink* sink = new Sink();
    std::vector<CCNode*> nodes;
    for (int i = 0; i < n; ++i)
    {
        CCNode* node = new CCNode();
        node->init();
        nodes.push_back(node);
    }
    for (auto _ : state)
    {
        // A pool per iteration stands for one frame. The new actions are let go at the pop, so
        // freeing them is part of the measured time.
        CCPoolManager::sharedPoolManager()->push();
        for (CCNode* node : nodes)
            manager->addAction(CCCallFuncN::create(sink, callfuncN_selector(Sink::hit)), node, false);
        // One tick has to be enough to run each call-function action; the hit count checked after
        // the loop depends on it.
        manager->update(kFrame);
        CCPoolManager::sharedPoolManager()->pop();
    }
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
    // Each iteration must add exactly n hits, so 500 iterations need 500,000. Any other total
    // turns the result into an error instead of reporting a time for work that was not done.
    if (sink->hits != static_cast<long>(state.iterations()) * n)
        state.SkipWithError("a call-function action did not run");
    manager->release();
    sink->release();
    for (CCNode* node : nodes)
        node->release();
}
BENCHMARK(BM_CallFuncChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

// A main of its own is needed because the ratio can only be worked out after both benchmarks have
// reported.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Names the counter to collect, so it must match the key that tickActions sets.
    bench::CounterReporter reporter("ns_per_action");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* n : {"1000", "10000", "50000"})
    {
        // The lookup key is the benchmark's name, a slash and its argument, so these sizes must
        // follow the registered ones. The stored value is in seconds: 2.5e-7 becomes 250 ns.
        const double composed = reporter.value(std::string("BM_ComposedTick/") + n) * 1e9;
        const double bare = reporter.value(std::string("BM_BareMoveTick/") + n) * 1e9;
        // Requiring both values to be positive also keeps the division below away from zero.
        if (composed > 0 && bare > 0)
            std::printf("composed/bare at %s actions: %.2f (%.1f ns vs %.1f ns per action per tick)\n", n,
                        composed / bare, composed, bare);
    }
    benchmark::Shutdown();
    return 0;
}
