#ifndef LANTERN_TESTS_SUPPORT_AUDIOTESTSUPPORT_H
#define LANTERN_TESTS_SUPPORT_AUDIOTESTSUPPORT_H

#include <memory>
#include <string>

#include "LanternAudio/CDSoundEngine.h"

namespace lantern {
namespace test {

/** Writes frames of a sine tone (every channel the same) in the given sound file format
 *  (SF_FORMAT_* major | subtype | endianness); false when the format cannot be written. */
bool writeTone(const std::string& path, int format, int channels, int sampleRate, long frames,
               double toneHz = 440.0, double amplitude = 0.5);

/** A sound engine on the null device, released at the end of the scope. */
struct EngineDeleter
{
    void operator()(LanternAudio::CDSoundEngine* engine) const { engine->release(); }
};
using EnginePtr = std::unique_ptr<LanternAudio::CDSoundEngine, EngineDeleter>;
EnginePtr makeEngine();

/** Releases what the current autorelease pool holds, as the end of a frame does. */
void drainPool();

}  // namespace test
}  // namespace lantern

#endif
