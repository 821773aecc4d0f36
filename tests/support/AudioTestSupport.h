#ifndef LANTERN_TESTS_SUPPORT_AUDIOTESTSUPPORT_H
#define LANTERN_TESTS_SUPPORT_AUDIOTESTSUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "LanternAudio/CDSoundEngine.h"
#include "LanternAudio/CDSoundSource.h"

namespace lantern {
namespace test {

/** Writes frames of a sine tone (every channel the same) in the given sound file format
 *  (SF_FORMAT_* major | subtype | endianness); false when the format cannot be written. */
bool writeTone(const std::string& path, int format, int channels, int sampleRate, long frames,
               double toneHz = 440.0, double amplitude = 0.5);

/** Runs call on a thread of its own; false when it has not returned within the time. A call
 *  still blocked then is freed by opening the FIFO at fifo for writing (when given), so that
 *  the test can go on and report. */
bool returnsWithin(double seconds, const std::function<void()>& call, const std::string& fifo = "");

/** A sound engine on the null device, released at the end of the scope. */
struct EngineDeleter
{
    void operator()(LanternAudio::CDSoundEngine* engine) const { engine->release(); }
};
using EnginePtr = std::unique_ptr<LanternAudio::CDSoundEngine, EngineDeleter>;
EnginePtr makeEngine();

/** Turns the host main loop (running work posted to it) until done holds or the wall-clock
 *  time runs out; returns done's last value. */
bool runMainLoopUntil(const std::function<bool()>& done, double seconds);

/** An integer property of an OpenAL source (AL_SOURCE_STATE, AL_LOOPING, AL_BUFFER, ...);
 *  -1 when the query fails. */
ALint sourceInt(ALuint source, ALenum param);

/** Writes a short tone file for music under the test directory and returns its path. */
std::string writeMusic(const std::string& name, double seconds, bool ogg = true);

/** Releases what the current autorelease pool holds, as the end of a frame does. */
void drainPool();

/** An engine on the null device with buffers 0 and 1 loaded (half a second of mono silence
 *  each) and a sound source holding one of its sources, attached to buffer 0. */
class SoundSourceFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /** Replaces source with a new one from group 0; false when the engine gives none. */
    bool takeSource();

    EnginePtr engine;
    LanternAudio::CDSoundSource* source = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
