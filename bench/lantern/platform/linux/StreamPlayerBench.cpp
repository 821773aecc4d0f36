// CPU per second of streamed Ogg music through a stream player on the null device. The
// reference is the same device with no player (its mixing cost is taken off), and decoding
// the same file alone, per second of audio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "support/AudioBench.h"
#include "LanternAudio/CDSoundEngine.h"
#include "platform/linux/StreamPlayer.h"

using lantern::host::StreamPlayer;

namespace {

constexpr double kSeconds = 3.0;
constexpr int kFileSeconds = 10;

const std::string& oggFile()
{
    static const std::string path =
        lantern::bench::writeBenchTone(".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, kFileSeconds);
    return path;
}

void BM_StreamOgg(benchmark::State& state)
{
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto* engine = new LanternAudio::CDSoundEngine();
    engine->init();
    auto player = StreamPlayer::createWithContentsOfFile(oggFile(), nullptr);
    if (!player)
    {
        state.SkipWithError("no player");
        engine->release();
        return;
    }
    player->setNumberOfLoops(-1);
    double idle = 0, busy = 0;
    for (auto _ : state)
    {
        idle = lantern::bench::cpuMsPerSecond(kSeconds);
        player->play();
        busy = lantern::bench::cpuMsPerSecond(kSeconds);
        player->stop();
    }
    state.counters["idle_ms_per_s"] = idle;
    state.counters["stream_ms_per_s"] = busy - idle;
    player.reset();
    engine->release();
}
BENCHMARK(BM_StreamOgg)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

/** The reference: decoding the whole file, reported per second of audio. */
void BM_DecodeOggPerSecond(benchmark::State& state)
{
    const double start = lantern::bench::processCpuSeconds();
    for (auto _ : state)
    {
        SF_INFO info{};
        SNDFILE* file = sf_open(oggFile().c_str(), SFM_READ, &info);
        std::vector<short> block(4096 * 2);
        while (sf_readf_short(file, block.data(), 4096) > 0)
            benchmark::DoNotOptimize(block.data());
        sf_close(file);
    }
    const double cpu = lantern::bench::processCpuSeconds() - start;
    state.counters["decode_ms_per_s"] = cpu * 1000.0 / (static_cast<double>(state.iterations()) * kFileSeconds);
}
BENCHMARK(BM_DecodeOggPerSecond)->Unit(benchmark::kMillisecond);

struct Cleanup
{
    ~Cleanup() { std::remove(lantern::bench::benchPath(".ogg").c_str()); }
} s_cleanup;

}  // namespace
