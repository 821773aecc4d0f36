#ifndef LANTERN_BENCH_SUPPORT_AUDIOBENCH_H
#define LANTERN_BENCH_SUPPORT_AUDIOBENCH_H

// Helpers of the audio benchmarks.

#include <sndfile.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace lantern {
namespace bench {

inline double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

/** CPU of the whole process per second of wall-clock time, in ms, over the given time. */
inline double cpuMsPerSecond(double seconds)
{
    const double start = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return (processCpuSeconds() - start) * 1000.0 / seconds;
}

inline std::string benchPath(const char* extension)
{
    return "/tmp/lantern-audio-bench-" + std::to_string(getpid()) + extension;
}

/** A stereo tone of the given length in the given format; returns its path. */
inline std::string writeBenchTone(const char* extension, int format, int seconds = 10)
{
    const std::string path = benchPath(extension);
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 44100;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return path;
    std::vector<short> samples(44100 * 2);
    for (int second = 0; second < seconds; ++second)
    {
        for (int i = 0; i < 44100; ++i)
            samples[i * 2] = samples[i * 2 + 1] = static_cast<short>(8000 * std::sin(i * 0.0627 + second));
        sf_writef_short(file, samples.data(), 44100);
    }
    sf_close(file);
    return path;
}

}  // namespace bench
}  // namespace lantern

#endif
