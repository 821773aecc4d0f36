/*
 * Connects CDPropertyModifier to the sound engine's master gain, going through the engine's own
 * setter and getter; stopping the target stops all of the engine's sounds.
 */
#include "LanternAudio/CDSoundEngineFader.h"

#include "LanternAudio/CDSoundEngine.h"

namespace LanternAudio {

CDSoundEngineFader::CDSoundEngineFader(CDSoundEngine* target, int interpolationType, float startVal, float endVal)
    : CDPropertyModifier(target, interpolationType, startVal, endVal)
{
}

void CDSoundEngineFader::_setTargetProperty(float value)
{
    static_cast<CDSoundEngine*>(target)->setMasterGain(value);
}

float CDSoundEngineFader::_getTargetProperty()
{
    return static_cast<CDSoundEngine*>(target)->masterGain();
}

void CDSoundEngineFader::_stopTarget()
{
    static_cast<CDSoundEngine*>(target)->stopAllSounds();
}

// The casts above are unchecked, so they rely on the target being of this type.
const std::type_info& CDSoundEngineFader::_allowableType() const
{
    return typeid(CDSoundEngine);
}

}  // namespace LanternAudio
