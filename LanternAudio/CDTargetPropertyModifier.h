#ifndef LANTERNAUDIO_CDTARGETPROPERTYMODIFIER_H
#define LANTERNAUDIO_CDTARGETPROPERTYMODIFIER_H

#include "LanternAudio/CDPropertyModifier.h"

namespace LanternAudio {

/** A property modifier for one target class: Setter and Getter reach the driven property,
 *  Stopper stops the target. */
template <class Target, auto Setter, auto Getter, auto Stopper>
class CDTargetPropertyModifier : public CDPropertyModifier
{
public:
    CDTargetPropertyModifier(Target* target, int interpolationType, float startVal, float endVal)
        : CDPropertyModifier(target, interpolationType, startVal, endVal)
    {
    }

protected:
    void _setTargetProperty(float value) override { (typedTarget()->*Setter)(value); }
    float _getTargetProperty() override { return (typedTarget()->*Getter)(); }
    void _stopTarget() override { (typedTarget()->*Stopper)(); }
    const std::type_info& _allowableType() const override { return typeid(Target); }

private:
    Target* typedTarget() const { return static_cast<Target*>(target.get()); }
};

}  // namespace LanternAudio

#endif
