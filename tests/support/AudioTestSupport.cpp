/*
 * Helpers for audio tests: they write tone files, run calls under a time limit, turn the main loop
 * and set up an engine that needs no sound hardware. SoundSourceFixture builds on them, with
 * takeSource() giving each test a source whose reference the fixture owns. Objects here are
 * reference counted, so the order of retain, pool drain and release matters throughout.
 */
#include "support/AudioTestSupport.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/linux/HostMainLoop.h"

namespace lantern {
namespace test {

bool writeTone(const std::string& path, int format, int channels, int sampleRate, long frames,
               double toneHz, double amplitude)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    // Samples are interleaved: frame i, channel c sits at i * channels + c, so frame 3 of a stereo
    // tone fills 6 and 7.
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (long i = 0; i < frames; ++i)
    {
        const float value = static_cast<float>(amplitude * std::sin(2 * M_PI * toneHz * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] = value;
    }
    // The count is in frames, not samples; a short write makes the result false.
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return ok;
}

bool returnsWithin(double seconds, const std::function<void()>& call, const std::string& fifo)
{
    // Shared with the worker, which keeps its own reference to the promise until it has finished.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread worker([call, done] {
        call();
        done->set_value();
    });
    // Settled before the loop below frees a blocked call, so a call that returns only with that
    // help still counts as late.
    const bool inTime =
        finished.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
    while (!inTime && !fifo.empty() &&
           finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
    {
        // A reader blocked in open() or read() on the FIFO returns once a writer comes and goes.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails at once while nobody reads the FIFO, so the loop tries
        // again every 50 ms until the call is back.
        if (fd >= 0)
            ::close(fd);
    }
    // Waits without limit, so when no FIFO is given the call has to return by itself sooner or
    // later.
    worker.join();
    return inTime;
}

namespace {
// The null device mixes without sound hardware; a test run may choose another driver.
const bool s_nullDevice = setenv("ALSOFT_DRIVERS", "null", 0) == 0;
}  // namespace

// The driver variable is set during static initialisation, ahead of the tests, and setenv's final
// 0 keeps a value that is already in the environment.
EnginePtr makeEngine()
{
    (void)s_nullDevice;
    auto* engine = new LanternAudio::CDSoundEngine();
    engine->init();
    return EnginePtr(engine);
}

bool runMainLoopUntil(const std::function<bool()>& done, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock: if it already holds, the result is true even with
    // 0 seconds, and it gets one more look after the last turn.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        lantern::host::HostMainLoop::shared().turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

ALint sourceInt(ALuint source, ALenum param)
{
    ALint value = -1;
    alGetSourcei(source, param, &value);
    return value;
}

std::string writeMusic(const std::string& name, double seconds, bool ogg)
{
    const char* tmp = std::getenv("LANTERN_TEST_TMP");
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / ("music-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    const int format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const int rate = 44100;
    // A failed write marks the test as failed, but the path is still returned.
    EXPECT_TRUE(writeTone(path, format, 2, rate, static_cast<long>(seconds * rate), 440.0, 0.5)) << path;
    return path;
}

void drainPool()
{
    lantern::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
}

void SoundSourceFixture::SetUp()
{
    engine = makeEngine();
    // 11025 samples of 16 bits are 22050 bytes, and at 22050 Hz they last half a second; the two
    // equal arguments below are that size and that rate.
    std::vector<short> samples(11025, 0);
    for (int id : {0, 1})
        ASSERT_TRUE(engine->loadBufferFromData(id, samples.data(), AL_FORMAT_MONO16, 22050, 22050));
    ASSERT_TRUE(takeSource());
}

bool SoundSourceFixture::takeSource()
{
    if (source)
        source->release();
    source = engine->soundSourceForSound(0, 0);
    if (!source)
        return false;
    // Must come before the drain, which would otherwise be free to drop the last reference to the
    // source.
    source->retain();
    drainPool();
    return true;
}

void SoundSourceFixture::TearDown()
{
    // Runs while the engine is still alive: the engine member goes only when the fixture object is
    // destroyed, after TearDown.
    if (source)
        source->release();
    source = nullptr;
}

}  // namespace test
}  // namespace lantern
