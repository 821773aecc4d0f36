#include <benchmark/benchmark.h>

#include <vector>

#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"

using namespace lantern;

namespace {

void perChild(benchmark::State& state, int n)
{
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["time_per_child"] =
        benchmark::Counter((double)state.iterations() * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// removeAllChildrenWithCleanup on a running parent of n children: each child exits and is
// cleaned up. The time per child must stay flat as n grows.
void BM_RemoveAllChildren(benchmark::State& state)
{
    const int n = (int)state.range(0);
    CCDirector::sharedDirector();
    CCPoolManager::sharedPoolManager()->push();
    CCNode* parent = new CCNode();
    parent->onEnter();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
        {
            CCNode* child = new CCNode();
            parent->addChild(child);
            child->release();
        }
        state.ResumeTiming();
        parent->removeAllChildrenWithCleanup(true);
        state.PauseTiming();
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
        state.ResumeTiming();
    }
    perChild(state, n);
    parent->onExit();
    parent->release();
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_RemoveAllChildren)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference for the work per child: as many parents, one child each, each parent removing
// its only child; the nodes take the same memory as the children of one parent above.
void BM_RemoveOnlyChildOfEach(benchmark::State& state)
{
    const int n = (int)state.range(0);
    CCDirector::sharedDirector();
    CCPoolManager::sharedPoolManager()->push();
    std::vector<CCNode*> parents;
    for (int i = 0; i < n; ++i)
    {
        parents.push_back(new CCNode());
        parents.back()->onEnter();
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        for (CCNode* parent : parents)
        {
            CCNode* child = new CCNode();
            parent->addChild(child);
            child->release();
        }
        state.ResumeTiming();
        for (CCNode* parent : parents)
        {
            parent->removeAllChildrenWithCleanup(true);
        }
        state.PauseTiming();
        CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
        state.ResumeTiming();
    }
    perChild(state, n);
    for (CCNode* parent : parents)
    {
        parent->onExit();
        parent->release();
    }
    CCPoolManager::sharedPoolManager()->pop();
}
BENCHMARK(BM_RemoveOnlyChildOfEach)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The reference: an array of the same nodes emptied at once (the nodes are held elsewhere, so
// none is freed).
void BM_ArrayOfNodesEmptied(benchmark::State& state)
{
    const int n = (int)state.range(0);
    std::vector<CCNode*> nodes;
    for (int i = 0; i < n; ++i)
    {
        nodes.push_back(new CCNode());
    }
    CCArray* array = new CCArray();
    array->init();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (CCNode* node : nodes)
        {
            array->addObject(node);
        }
        state.ResumeTiming();
        array->removeAllObjects();
    }
    perChild(state, n);
    array->release();
    for (CCNode* node : nodes)
    {
        node->release();
    }
}
BENCHMARK(BM_ArrayOfNodesEmptied)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
