// Affine transform composition and point mapping, the per-node, per-frame work.
#include <benchmark/benchmark.h>

#include "cocoa/CCAffineTransform.h"

using namespace lantern;

static void BM_AffineConcat(benchmark::State& state)
{
    CCAffineTransform t1 = CCAffineTransformMake(0.9f, 0.1f, -0.1f, 0.9f, 3.f, 4.f);
    const CCAffineTransform t2 = CCAffineTransformMake(1.01f, 0.f, 0.f, 0.99f, -1.f, 2.f);
    for (auto _ : state)
    {
        // The result feeds the next pass, so the compositions form a dependent chain and cannot be
        // moved out of the loop.
        t1 = CCAffineTransformConcat(t1, t2);
        benchmark::DoNotOptimize(t1);
    }
    // Gives seconds per composition: a million iterations in 0.005 s would show as 5 ns.
    state.counters["ns_per_op"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AffineConcat);

static void BM_PointApplyAffineTransform(benchmark::State& state)
{
    const CCAffineTransform t = CCAffineTransformMake(0.9f, 0.1f, -0.1f, 0.9f, 3.f, 4.f);
    CCPoint p(1.f, 2.f);
    for (auto _ : state)
    {
        CCPoint q = CCPointApplyAffineTransform(p, t);
        benchmark::DoNotOptimize(q);
        // Shifting the input slightly on each pass keeps the compiler from computing the mapping
        // once and reusing it.
        p.x += 1e-3f;
    }
    state.counters["ns_per_op"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PointApplyAffineTransform);
