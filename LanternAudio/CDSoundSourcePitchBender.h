#ifndef LANTERNAUDIO_CDSOUNDSOURCEPITCHBENDER_H
#define LANTERNAUDIO_CDSOUNDSOURCEPITCHBENDER_H

#include "LanternAudio/CDSoundSource.h"
#include "LanternAudio/CDTargetPropertyModifier.h"

namespace LanternAudio {

/** Bends a sound source's pitch; stops the source when complete, if asked. */
class CDSoundSourcePitchBender
    : public CDTargetPropertyModifier<CDSoundSource, &CDSoundSource::setPitch,
                                      &CDSoundSource::pitch, &CDSoundSource::stop>
{
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

}  // namespace LanternAudio

#endif
