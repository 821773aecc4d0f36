// Reference counting, autorelease with a frame-like drain, and CCArray churn.
#include <benchmark/benchmark.h>

#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"

using namespace lantern;

// The reference from new is held across the whole loop, so each retain/release pair moves the
// count up by one and back. It never reaches zero inside the timing, and no destruction is
// measured.
static void BM_RetainRelease(benchmark::State& state)
{
    CCObject* obj = new CCObject();
    for (auto _ : state)
    {
        obj->retain();
        obj->release();
    }
    // kIsRate divides the value by the elapsed seconds and kInvert turns that over, so the stored
    // number is seconds per operation. One million iterations in 0.002 s store 2e-9, which the
    // console shows as 2n.
    state.counters["ns_per_op"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    obj->release();
}
BENCHMARK(BM_RetainRelease);

// One "frame": N objects created and autoreleased, then one drain.
static void BM_AutoreleaseAndDrain(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CCPoolManager* pm = CCPoolManager::sharedPoolManager();
    pm->push();
    for (auto _ : state)
    {
        for (int i = 0; i < n; ++i)
        {
            (new CCObject())->autorelease();
        }
        pm->pop();
    }
    // Multiplying by n gives the time per object, covering its creation, its autorelease and its
    // share of the drain.
    state.counters["ns_per_op"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    CCPoolManager::purgePoolManager();
}
BENCHMARK(BM_AutoreleaseAndDrain)->Arg(1000)->Arg(100000);

static void BM_ArrayAppend(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The objects are made before the loop, so their allocation stays out of the result. Their
    // creation references last until the final loop, which lets every iteration add the same
    // pointers again.
    std::vector<CCObject*> objects(n);
    for (auto& o : objects) o = new CCObject();
    for (auto _ : state)
    {
        // A new array per iteration means that the result includes its construction, any growth
        // while it fills, and its release.
        CCArray* arr = new CCArray();
        for (int i = 0; i < n; ++i) arr->addObject(objects[i]);
        arr->release();
    }
    state.counters["ns_per_op"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (auto& o : objects) o->release();
}
BENCHMARK(BM_ArrayAppend)->Arg(1000)->Arg(100000);

// Fills an array with N objects (untimed), then times emptying it with `remove`.
template <typename Remove>
static void emptyArrayBench(benchmark::State& state, Remove remove)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<CCObject*> objects(n);
    for (auto& o : objects) o = new CCObject();
    CCArray* arr = new CCArray();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) arr->addObject(objects[i]);
        state.ResumeTiming();
        // n removals must undo the n additions exactly, because the next iteration refills this
        // same array. A `remove` that took out more or fewer than one object would change the
        // length being measured.
        for (int i = 0; i < n; ++i) remove(arr);
    }
    state.counters["ns_per_op"] = benchmark::Counter(double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    arr->release();
    for (auto& o : objects) o->release();
}

static void BM_ArrayRemoveLast(benchmark::State& state)
{
    emptyArrayBench(state, [](CCArray* a) { a->removeLastObject(); });
}
BENCHMARK(BM_ArrayRemoveLast)->Arg(1000)->Arg(100000);

static void BM_ArrayRemoveFront(benchmark::State& state)
{
    emptyArrayBench(state, [](CCArray* a) { a->removeObjectAtIndex(0); });
}
// Comparing the per-removal time at the two lengths shows how far the cost of removing from the
// front depends on what is left behind it.
BENCHMARK(BM_ArrayRemoveFront)->Arg(1000)->Arg(10000);
