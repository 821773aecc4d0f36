/*
 * Points OpenAL at a configuration that mixes into a WAV file, and turns that file into channel
 * energies per window for the tests. The directory carries the process id, so test processes
 * running side by side keep apart, and it is removed when the static device is destroyed.
 */
#include "WaveOutput.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace lantern {
namespace test {

WaveDevice::WaveDevice()
{
    const char* tmp = std::getenv("LANTERN_TEST_TMP");
    dir = fs::path(tmp ? tmp : "/tmp") / ("wave-output-" + std::to_string(getpid()));
    fs::create_directories(outputDir());
    const std::string conf = (dir / "openal.conf").string();
    std::ofstream(conf) << "[general]\nchannels = stereo\nfrequency = 44100\nhrtf = false\n"
                        << "[wave]\nfile = " << output() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

WaveDevice::~WaveDevice()
{
    // With an error_code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

const WaveDevice& device()
{
    static WaveDevice instance;
    return instance;
}

namespace {
// Created before main, so the configuration is in place before the first OpenAL call.
const WaveDevice& s_device = device();
}  // namespace

std::vector<Window> readMix(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    // EXPECT does not leave the function, so a null handle has to be stopped here.
    if (!file)
        return {};
    EXPECT_EQ(info.channels, 2);
    // At 44100 Hz a window is 441 frames.
    const int frames = info.samplerate / 100;
    std::vector<float> block(static_cast<size_t>(frames) * info.channels);
    std::vector<Window> windows;
    // A short read ends the loop, so a tail under 10 ms is dropped.
    while (sf_readf_float(file, block.data(), frames) == frames)
    {
        Window w{0, 0};
        for (int i = 0; i < frames; ++i)
        {
            w.left += block[i * 2] * block[i * 2];
            w.right += block[i * 2 + 1] * block[i * 2 + 1];
        }
        windows.push_back(w);
    }
    sf_close(file);
    return windows;
}

}  // namespace test
}  // namespace lantern
