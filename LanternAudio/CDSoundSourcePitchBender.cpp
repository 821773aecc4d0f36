/*
 * Connects CDPropertyModifier to one sound source's pitch; written values reach OpenAL even while
 * the source is muted, and stopping the target leaves the pitch unchanged.
 */
#include "LanternAudio/CDSoundSourcePitchBender.h"

#include "LanternAudio/CDSoundSource.h"

namespace LanternAudio {

CDSoundSourcePitchBender::CDSoundSourcePitchBender(CDSoundSource* target, int interpolationType, float startVal, float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
{
}

void CDSoundSourcePitchBender::_setTargetProperty(float value)
{
    static_cast<CDSoundSource*>(target)->setPitch(value);
}

float CDSoundSourcePitchBender::_getTargetProperty()
{
    return static_cast<CDSoundSource*>(target)->pitch();
}

void CDSoundSourcePitchBender::_stopTarget()
{
    static_cast<CDSoundSource*>(target)->stop();
}

// The casts above are unchecked and rely on this type.
const std::type_info& CDSoundSourcePitchBender::_allowableType() const
{
    return typeid(CDSoundSource);
}

}  // namespace LanternAudio
