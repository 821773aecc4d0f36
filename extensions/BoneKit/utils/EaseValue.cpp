/*
 * Bends a linear tween progress by adding a weighted difference between a sine or cosine curve and
 * the straight line, so 0 and 1 keep their places up to rounding.
 */
#include "extensions/BoneKit/utils/EaseValue.h"

#include <cmath>

#include "extensions/BoneKit/utils/TransformUtil.h"

namespace boneKit {

float getEaseValue(float value, float easing)
{
    // The angle is a float product; the curve and the difference are taken in double.
    float difference = 0;
    float weight = 0;
    if (easing > 1)
    {
        const float angle = value * TransformUtil::PI;
        difference = static_cast<float>(0.5 * (1.0 - std::cos(static_cast<double>(angle))) - value);
        // Easing 1.5 gives weight 0.5: a value of 0.25 has the curve at 0.146, a difference of
        // −0.104 and a result of 0.198.
        weight = easing - 1;
    }
    else if (easing > 0)
    {
        const float angle = value * TransformUtil::HALF_PI;
        difference = static_cast<float>(std::sin(static_cast<double>(angle)) - value);
        weight = easing;
    }
    else if (easing < 0)
    {
        const float angle = value * TransformUtil::HALF_PI;
        difference = static_cast<float>(1.0 - std::cos(static_cast<double>(angle)) - value);
        weight = -easing;
    }
    return difference * weight + value;
}

}  // namespace boneKit
