#ifndef LANTERNAUDIO_CDPROPERTYMODIFIER_H
#define LANTERNAUDIO_CDPROPERTYMODIFIER_H

#include <typeinfo>

#include "base_nodes/CCOwned.h"
#include "cocoa/CCObject.h"

namespace LanternAudio {

class CDFloatInterpolator;

/** Drives one float property of a target through an interpolator. The caller supplies the
 *  progress (normally rising from 0 to 1) to modify; at 1 or above the end value is applied and,
 *  when stopTargetWhenComplete is set, the target is stopped. The target is kept alive. */
class CDPropertyModifier : public lantern::CCObject
{
public:
    CDPropertyModifier(lantern::CCObject* target, int interpolationType, float startVal, float endVal);
    virtual ~CDPropertyModifier();

    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const;
    void setInterpolationType(int type);
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool value) { stopTargetWhenComplete_ = value; }

protected:
    virtual void _setTargetProperty(float value) {}
    virtual float _getTargetProperty() { return 0; }
    virtual void _stopTarget() {}
    virtual const std::type_info& _allowableType() const { return typeid(lantern::CCObject); }

    lantern::CCOwned<lantern::CCObject> target{this};

private:
    lantern::CCOwned<CDFloatInterpolator> interpolator{this};
    float startValue_;
    float endValue_;
    bool stopTargetWhenComplete_;
};

}  // namespace LanternAudio

#endif
