#ifndef LANTERNAUDIO_CDLONGAUDIOSOURCEFADER_H
#define LANTERNAUDIO_CDLONGAUDIOSOURCEFADER_H

#include "LanternAudio/CDLongAudioSource.h"
#include "LanternAudio/CDTargetPropertyModifier.h"

namespace LanternAudio {

/** Fades a long audio source's volume; pauses the source when complete, if asked. */
class CDLongAudioSourceFader
    : public CDTargetPropertyModifier<CDLongAudioSource, &CDLongAudioSource::setVolume,
                                      &CDLongAudioSource::volume, &CDLongAudioSource::pause>
{
public:
    using CDTargetPropertyModifier::CDTargetPropertyModifier;
};

}  // namespace LanternAudio

#endif
