#ifndef LANTERN_TESTS_LANTERNAUDIO_WAVE_OUTPUT_WAVEOUTPUT_H
#define LANTERN_TESTS_LANTERNAUDIO_WAVE_OUTPUT_WAVEOUTPUT_H

#include <filesystem>
#include <string>
#include <vector>

// The tests of this binary mix through the wave device, which writes what it plays to a file.
// OpenAL reads its configuration once per process, so the device is set up before main.

namespace lantern {
namespace test {

struct WaveDevice
{
    WaveDevice();
    ~WaveDevice();
    std::filesystem::path outputDir() const { return dir / "out"; }
    /** The mix; complete once the OpenAL device has been closed. */
    std::string output() const { return (outputDir() / "mix.wav").string(); }
    std::string file(const std::string& name) const { return (dir / name).string(); }

    std::filesystem::path dir;
};

const WaveDevice& device();

/** Energy of each channel per 10 ms window of the mix. */
struct Window
{
    double left;
    double right;
};

std::vector<Window> readMix(const std::string& path);

}  // namespace test
}  // namespace lantern

#endif
