// Dictionary lookup by string key, small and large.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"

using namespace lantern;

static void BM_DictionaryStringLookup(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CCDictionary* dict = new CCDictionary();
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
    {
        keys.push_back("sprite_frame_" + std::to_string(i) + ".png");
        CCObject* value = new CCObject();
        dict->setObject(value, keys.back());
        // The dictionary keeps its own reference, so releasing it later frees the values too.
        value->release();
    }
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(dict->objectForKey(keys[i]));
        // A stride of 7 shares no factor with 10 or 10000, so every key is visited before one
        // repeats: with 10 keys the order is 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
        i = (i + 7) % keys.size();
    }
    // An inverted rate is elapsed time divided by iterations.
    state.counters["ns_per_op"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    dict->release();
    CCPoolManager::purgePoolManager();
}
BENCHMARK(BM_DictionaryStringLookup)->Arg(10)->Arg(10000);
