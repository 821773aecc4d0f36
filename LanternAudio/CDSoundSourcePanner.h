#ifndef LANTERNAUDIO_CDSOUNDSOURCEPANNER_H
#define LANTERNAUDIO_CDSOUNDSOURCEPANNER_H

#include "LanternAudio/CDSoundSource.h"
#include "LanternAudio/CDTargetPropertyModifier.h"

namespace LanternAudio {

/** Sweeps a sound source's pan; stops the source when complete, if asked. */
class CDSoundSourcePanner
    : public CDTargetPropertyModifier<CDSoundSource, &CDSoundSource::setPan,
                                      &CDSoundSource::pan, &CDSoundSource::stop>
{
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

}  // namespace LanternAudio

#endif
