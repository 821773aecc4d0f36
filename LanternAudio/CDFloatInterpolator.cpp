/*
 * Turns a progress value into a point between start and end along a linear, smooth-step or
 * exponential curve.
 */
#include "LanternAudio/CDFloatInterpolator.h"

#include <cmath>

namespace LanternAudio {

CDFloatInterpolator::CDFloatInterpolator(int interpolationType, float startVal, float endVal)
    : start_(startVal), end_(endVal), interpolationType_(interpolationType)
{
}

float CDFloatInterpolator::interpolate(float t) const
{
    if (!(t < 1.0f))
        return end_;
    switch (interpolationType_)
    {
    case kCDInterpolationLinear:
        return start_ + (end_ - start_) * t;
    case kCDInterpolationSmoothStep:
    {
        // Slow at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
        const float f = static_cast<float>(t * t * (3.0 - 2.0 * t));
        return start_ + (end_ - start_) * f;
    }
    case kCDInterpolationExponential:
    {
        float f;
        // A rise starts slowly and a fall drops at once: t = 0.5 gives 0.03025 going up but
        // 0.96875 going down. Without the t == 0 case a rise would begin slightly below start_, as
        // 2^-10 - 0.001 is negative.
        if (end_ > start_)
            f = t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)) - 0.001f;
        else
            f = 1.0f - std::pow(2.0f, -10.0f * t);
        return start_ + (end_ - start_) * f;
    }
    default:
        return 0.0f;
    }
}

}  // namespace LanternAudio
