#ifndef LANTERNAUDIO_CDSOUNDENGINEFADER_H
#define LANTERNAUDIO_CDSOUNDENGINEFADER_H

#include "LanternAudio/CDPropertyModifier.h"

namespace LanternAudio {

class CDSoundEngine;

/** Fades the sound engine's master gain; stops all its sounds when complete, if asked. */
class CDSoundEngineFader : public CDPropertyModifier
{
public:
    CDSoundEngineFader(CDSoundEngine* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

}  // namespace LanternAudio

#endif
