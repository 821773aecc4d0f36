#ifndef LANTERNAUDIO_CDSOUNDSOURCEPITCHBENDER_H
#define LANTERNAUDIO_CDSOUNDSOURCEPITCHBENDER_H

#include "LanternAudio/CDPropertyModifier.h"

namespace LanternAudio {

class CDSoundSource;

/** Bends a sound source's pitch; stops the source when complete, if asked. */
class CDSoundSourcePitchBender : public CDPropertyModifier
{
public:
    CDSoundSourcePitchBender(CDSoundSource* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

}  // namespace LanternAudio

#endif
