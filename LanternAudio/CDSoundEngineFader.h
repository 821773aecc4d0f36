#ifndef LANTERNAUDIO_CDSOUNDENGINEFADER_H
#define LANTERNAUDIO_CDSOUNDENGINEFADER_H

#include "LanternAudio/CDSoundEngine.h"
#include "LanternAudio/CDTargetPropertyModifier.h"

namespace LanternAudio {

/** Fades the sound engine's master gain; stops all its sounds when complete, if asked. */
class CDSoundEngineFader
    : public CDTargetPropertyModifier<CDSoundEngine, &CDSoundEngine::setMasterGain,
                                      &CDSoundEngine::masterGain, &CDSoundEngine::stopAllSounds>
{
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

}  // namespace LanternAudio

#endif
