/*
 * Maps progress to a value through its interpolator and hands it to the virtual
 * _setTargetProperty, which a subclass binds to a real property. Start and end values are held
 * both here and in the interpolator, so the setters write both.
 */
#include "LanternAudio/CDPropertyModifier.h"

#include "LanternAudio/CDFloatInterpolator.h"

namespace LanternAudio {

CDPropertyModifier::CDPropertyModifier(lantern::CCObject* target, int interpolationType, float startVal, float endVal)
    : startValue_(startVal)
    , endValue_(endVal)
    , stopTargetWhenComplete_(false)
{
    // The parameter hides the member of the same name, hence this->.
    this->target.set(this, target, "CDPropertyModifier");
    interpolator.adopt(this, new CDFloatInterpolator(interpolationType, startVal, endVal), "CDPropertyModifier");
}

CDPropertyModifier::~CDPropertyModifier()
{
    interpolator.reset();
    target.reset();
}

void CDPropertyModifier::modify(float t)
{
    if (static_cast<double>(t) < 1.0)
    {
        _setTargetProperty(interpolator->interpolate(t));
        return;
    }
    // Progress that is not a number also fails the test above and lands here. The exact end value
    // is set before the target is stopped.
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_)
        _stopTarget();
}

void CDPropertyModifier::setStartValue(float value)
{
    startValue_ = value;
    interpolator->setStart(value);
}

void CDPropertyModifier::setEndValue(float value)
{
    endValue_ = value;
    interpolator->setEnd(value);
}

int CDPropertyModifier::interpolationType() const
{
    return interpolator->interpolationType();
}

void CDPropertyModifier::setInterpolationType(int type)
{
    interpolator->setInterpolationType(type);
}

}  // namespace LanternAudio
