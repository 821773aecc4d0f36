// Sound engine costs on the null device, which mixes in real time without sound hardware:
// CPU per second of audio for 0, 1, 8 and 32 looping voices (the 0-voice run is the reference
// taken off the others), and a cold loadBuffer of a 10 s WAV and Ogg file against decoding the
// same file alone.
#include <benchmark/benchmark.h>

#include <sndfile.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/AudioBench.h"
#include "LanternAudio/CDSoundEngine.h"

using LanternAudio::CDSoundEngine;
using lantern::bench::benchPath;

namespace {

const double kMixSeconds = 2.0;

CDSoundEngine* makeEngine()
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto* engine = new CDSoundEngine();
    engine->init();
    return engine;
}

/** A 10 s stereo tone in the given format, written once per run. */
std::string soundFile(const char* extension, int format)
{
    return lantern::bench::writeBenchTone(extension, format);
}

/** CPU per second of mixed audio, in ms, over kMixSeconds of real time. */
double mixCpuMsPerSecond()
{
    return lantern::bench::cpuMsPerSecond(kMixSeconds);
}

void BM_LoopingVoices(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    CDSoundEngine* engine = makeEngine();
    if (!engine->functioning())
    {
        state.SkipWithError("no OpenAL device");
        engine->release();
        return;
    }
    std::vector<short> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<short>(8000 * std::sin(i * 0.0627));
    engine->loadBufferFromData(0, tone.data(), AL_FORMAT_MONO16, static_cast<ALsizei>(tone.size() * 2), 44100);
    double idle = 0, busy = 0;
    for (auto _ : state)
    {
        // The 0-voice reference is taken on the same device just before the voices start.
        idle = mixCpuMsPerSecond();
        for (int v = 0; v < voices; ++v)
            engine->playSound(0, 0, 1.0f, (v % 3) - 1.0f, 0.5f, true);
        busy = mixCpuMsPerSecond();
        engine->stopAllSounds();
    }
    state.counters["idle_ms_per_s"] = idle;
    state.counters["cpu_ms_per_s"] = busy;
    state.counters["voices_ms_per_s"] = busy - idle;
    if (voices > 0)
        state.counters["per_voice_ms_per_s"] = (busy - idle) / voices;
    engine->release();
}
BENCHMARK(BM_LoopingVoices)
    ->Arg(0)->Arg(1)->Arg(8)->Arg(32)
    ->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void loadBenchmark(benchmark::State& state, const std::string& path)
{
    CDSoundEngine* engine = makeEngine();
    for (auto _ : state)
    {
        state.PauseTiming();
        engine->unloadBuffer(0);
        state.ResumeTiming();
        if (!engine->loadBuffer(0, path.c_str()))
            state.SkipWithError("load failed");
    }
    engine->release();
}

/** The reference: decoding the same file to 16-bit samples, without OpenAL. */
void decodeBenchmark(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
    {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        std::vector<short> samples(static_cast<size_t>(info.frames) * info.channels);
        benchmark::DoNotOptimize(sf_readf_short(file, samples.data(), info.frames));
        sf_close(file);
    }
}

const std::string& wavFile()
{
    static const std::string path = soundFile(".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    return path;
}

const std::string& oggFile()
{
    static const std::string path = soundFile(".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    return path;
}

void BM_LoadBufferWav10s(benchmark::State& state) { loadBenchmark(state, wavFile()); }
void BM_DecodeOnlyWav10s(benchmark::State& state) { decodeBenchmark(state, wavFile()); }
void BM_LoadBufferOgg10s(benchmark::State& state) { loadBenchmark(state, oggFile()); }
void BM_DecodeOnlyOgg10s(benchmark::State& state) { decodeBenchmark(state, oggFile()); }
BENCHMARK(BM_LoadBufferWav10s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnlyWav10s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBufferOgg10s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnlyOgg10s)->Unit(benchmark::kMillisecond);

// Removes the generated files when the run ends.
struct Cleanup
{
    ~Cleanup()
    {
        std::remove(benchPath(".wav").c_str());
        std::remove(benchPath(".ogg").c_str());
    }
} s_cleanup;

}  // namespace
