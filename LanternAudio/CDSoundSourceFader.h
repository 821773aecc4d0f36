#ifndef LANTERNAUDIO_CDSOUNDSOURCEFADER_H
#define LANTERNAUDIO_CDSOUNDSOURCEFADER_H

#include "LanternAudio/CDPropertyModifier.h"

namespace LanternAudio {

class CDSoundSource;

/** Fades a sound source's gain; stops the source when complete, if asked. */
class CDSoundSourceFader : public CDPropertyModifier
{
public:
    CDSoundSourceFader(CDSoundSource* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

}  // namespace LanternAudio

#endif
