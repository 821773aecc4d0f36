#include "support/AudioTestSupport.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"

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
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (long i = 0; i < frames; ++i)
    {
        const float value = static_cast<float>(amplitude * std::sin(2 * M_PI * toneHz * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] = value;
    }
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return ok;
}

namespace {
// The null device mixes without sound hardware; a test run may choose another driver.
const bool s_nullDevice = setenv("ALSOFT_DRIVERS", "null", 0) == 0;
}  // namespace

EnginePtr makeEngine()
{
    (void)s_nullDevice;
    auto* engine = new LanternAudio::CDSoundEngine();
    engine->init();
    return EnginePtr(engine);
}

void drainPool()
{
    lantern::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
}

void SoundSourceFixture::SetUp()
{
    engine = makeEngine();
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
    source->retain();
    drainPool();
    return true;
}

void SoundSourceFixture::TearDown()
{
    if (source)
        source->release();
    source = nullptr;
}

}  // namespace test
}  // namespace lantern
