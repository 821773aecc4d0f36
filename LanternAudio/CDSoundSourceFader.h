#ifndef LANTERNAUDIO_CDSOUNDSOURCEFADER_H
#define LANTERNAUDIO_CDSOUNDSOURCEFADER_H

#include "LanternAudio/CDSoundSource.h"
#include "LanternAudio/CDTargetPropertyModifier.h"

namespace LanternAudio {

/** Fades a sound source's gain; stops the source when complete, if asked. */
class CDSoundSourceFader
    : public CDTargetPropertyModifier<CDSoundSource, &CDSoundSource::setGain,
                                      &CDSoundSource::gain, &CDSoundSource::stop>
{
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

}  // namespace LanternAudio

#endif
