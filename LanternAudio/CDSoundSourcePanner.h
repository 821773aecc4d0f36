#ifndef LANTERNAUDIO_CDSOUNDSOURCEPANNER_H
#define LANTERNAUDIO_CDSOUNDSOURCEPANNER_H

#include "LanternAudio/CDPropertyModifier.h"

namespace LanternAudio {

class CDSoundSource;

/** Sweeps a sound source's pan; stops the source when complete, if asked. */
class CDSoundSourcePanner : public CDPropertyModifier
{
public:
    CDSoundSourcePanner(CDSoundSource* target, int interpolationType, float startVal, float endVal);

protected:
    void _setTargetProperty(float value) override;
    float _getTargetProperty() override;
    void _stopTarget() override;
    const std::type_info& _allowableType() const override;
};

}  // namespace LanternAudio

#endif
