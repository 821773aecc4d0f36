// A warm playEffect through the audio facade on the null device (the file is loaded, the
// path is already full), against the sound engine's playSound of the same buffer as the
// reference: the facade's own cost per call is the difference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "support/AudioBench.h"
#include "LanternAudio/CDAudioManager.h"
#include "LanternAudio/CDSoundEngine.h"
#include "LanternAudio/SimpleAudioEngine.h"

using LanternAudio::SimpleAudioEngine;

namespace {

constexpr int kCalls = 10000;

const std::string& effectFile()
{
    static const std::string path = lantern::bench::writeBenchTone(".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
    return path;
}

SimpleAudioEngine* warmEngine()
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    SimpleAudioEngine* engine = SimpleAudioEngine::sharedEngine();
    engine->preloadEffect(effectFile().c_str());
    return engine;
}

void BM_FacadePlayEffect(benchmark::State& state)
{
    SimpleAudioEngine* engine = warmEngine();
    const char* path = effectFile().c_str();
    if (engine->playEffect(path) == LanternAudio::kCDPlayRefused)
        state.SkipWithError("no OpenAL device");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->playEffect(path));
    engine->stopAllEffects();
}
BENCHMARK(BM_FacadePlayEffect)->Iterations(kCalls)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_SoundEnginePlaySound(benchmark::State& state)
{
    warmEngine()->playEffect(effectFile().c_str());
    LanternAudio::CDSoundEngine* sounds = LanternAudio::CDAudioManager::sharedManager()->soundEngine();
    for (auto _ : state)
        benchmark::DoNotOptimize(sounds->playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
    sounds->stopAllSounds();
}
BENCHMARK(BM_SoundEnginePlaySound)->Iterations(kCalls)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

struct Cleanup
{
    ~Cleanup()
    {
        SimpleAudioEngine::end();
        std::remove(lantern::bench::benchPath(".wav").c_str());
    }
} s_cleanup;

}  // namespace
