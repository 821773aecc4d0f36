/*
 * Connects CDPropertyModifier to one sound source's pan, which is the x of its OpenAL position;
 * stopping the target leaves the pan where it was.
 */
#include "LanternAudio/CDSoundSourcePanner.h"

#include "LanternAudio/CDSoundSource.h"

namespace LanternAudio {

CDSoundSourcePanner::CDSoundSourcePanner(CDSoundSource* target, int interpolationType, float startVal, float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
{
}

void CDSoundSourcePanner::_setTargetProperty(float value)
{
    static_cast<CDSoundSource*>(target)->setPan(value);
}

float CDSoundSourcePanner::_getTargetProperty()
{
    return static_cast<CDSoundSource*>(target)->pan();
}

void CDSoundSourcePanner::_stopTarget()
{
    static_cast<CDSoundSource*>(target)->stop();
}

// The unchecked casts above rely on this type.
const std::type_info& CDSoundSourcePanner::_allowableType() const
{
    return typeid(CDSoundSource);
}

}  // namespace LanternAudio
