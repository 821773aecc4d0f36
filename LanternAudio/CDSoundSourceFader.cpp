/*
 * Connects CDPropertyModifier to one sound source's gain; on a muted source the written values
 * change only the gain that unmuting restores.
 */
#include "LanternAudio/CDSoundSourceFader.h"

#include "LanternAudio/CDSoundSource.h"

namespace LanternAudio {

CDSoundSourceFader::CDSoundSourceFader(CDSoundSource* target, int interpolationType, float startVal, float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
{
}

void CDSoundSourceFader::_setTargetProperty(float value)
{
    static_cast<CDSoundSource*>(target)->setGain(value);
}

float CDSoundSourceFader::_getTargetProperty()
{
    return static_cast<CDSoundSource*>(target)->gain();
}

void CDSoundSourceFader::_stopTarget()
{
    static_cast<CDSoundSource*>(target)->stop();
}

// The casts above are unchecked and rely on the target being of this type.
const std::type_info& CDSoundSourceFader::_allowableType() const
{
    return typeid(CDSoundSource);
}

}  // namespace LanternAudio
