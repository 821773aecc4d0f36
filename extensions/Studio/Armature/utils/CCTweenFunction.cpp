// Built without floating-point contraction: the curves are exact single-precision formulas.
#include "extensions/Studio/Armature/utils/CCTweenFunction.h"

#include <cmath>

#include "actions/CCEaseBounce.h"

NS_CC_EXT_BEGIN

namespace {

const float kPi = 3.1415927f;
const float kHalfPi = 1.5707964f;
const float kBackOvershoot = 1.70158f;
const float kBackInOutOvershoot = 2.5949094f;  // 1.70158 * 1.525
const float kElasticPeriod = 0.3f;
const float kElasticInOutPeriod = 0.45000002f;  // 0.3 * 1.5

/** The first parameter as the period of elastic in or out: only a positive, finite one. */
float elasticPeriod(const float* easingParam, int paramCount)
{
    // The callers divide by the period, so zero must not pass. The pointer and count are tested
    // before the element is read.
    if (easingParam && paramCount >= 1 && std::isfinite(easingParam[0]) && easingParam[0] > 0)
    {
        return easingParam[0];
    }
    return kElasticPeriod;
}

}  // namespace

float bounceTime(float t)
{
    return CCEaseBounce::bounceTime(t);
}

// Maps progress t to an eased value. The parameters matter only to the custom and elastic curves,
// and t is passed on unclamped.
float CCTweenFunction::tweenTo(float t, CCTweenType type, const float* easingParam, int paramCount)
{
    switch (type)
    {
    case TWEEN_CUSTOM_EASING: return customEase(t, easingParam, paramCount);
    case TWEEN_LINEAR: return linear(t);

    case TWEEN_SINE_EASE_IN: return sineEaseIn(t);
    case TWEEN_SINE_EASE_OUT: return sineEaseOut(t);
    case TWEEN_SINE_EASE_IN_OUT: return sineEaseInOut(t);

    case TWEEN_QUAD_EASE_IN: return quadEaseIn(t);
    case TWEEN_QUAD_EASE_OUT: return quadEaseOut(t);
    case TWEEN_QUAD_EASE_IN_OUT: return quadEaseInOut(t);

    case TWEEN_CUBIC_EASE_IN: return cubicEaseIn(t);
    case TWEEN_CUBIC_EASE_OUT: return cubicEaseOut(t);
    case TWEEN_CUBIC_EASE_IN_OUT: return cubicEaseInOut(t);

    case TWEEN_QUART_EASE_IN: return quartEaseIn(t);
    case TWEEN_QUART_EASE_OUT: return quartEaseOut(t);
    case TWEEN_QUART_EASE_IN_OUT: return quartEaseInOut(t);

    case TWEEN_QUINT_EASE_IN: return quintEaseIn(t);
    case TWEEN_QUINT_EASE_OUT: return quintEaseOut(t);
    case TWEEN_QUINT_EASE_IN_OUT: return quintEaseInOut(t);

    case TWEEN_EXPO_EASE_IN: return expoEaseIn(t);
    case TWEEN_EXPO_EASE_OUT: return expoEaseOut(t);
    case TWEEN_EXPO_EASE_IN_OUT: return expoEaseInOut(t);

    case TWEEN_CIRC_EASE_IN: return circEaseIn(t);
    case TWEEN_CIRC_EASE_OUT: return circEaseOut(t);
    case TWEEN_CIRC_EASE_IN_OUT: return circEaseInOut(t);

    case TWEEN_ELASTIC_EASE_IN: return elasticEaseIn(t, easingParam, paramCount);
    case TWEEN_ELASTIC_EASE_OUT: return elasticEaseOut(t, easingParam, paramCount);
    case TWEEN_ELASTIC_EASE_IN_OUT: return elasticEaseInOut(t, easingParam, paramCount);

    case TWEEN_BACK_EASE_IN: return backEaseIn(t);
    case TWEEN_BACK_EASE_OUT: return backEaseOut(t);
    case TWEEN_BACK_EASE_IN_OUT: return backEaseInOut(t);

    case TWEEN_BOUNCE_EASE_IN: return bounceEaseIn(t);
    case TWEEN_BOUNCE_EASE_OUT: return bounceEaseOut(t);
    case TWEEN_BOUNCE_EASE_IN_OUT: return bounceEaseInOut(t);

    // A type without a case of its own still gets a smooth curve.
    default: return sineEaseInOut(t);
    }
}

float CCTweenFunction::linear(float t)
{
    return t;
}

float CCTweenFunction::sineEaseIn(float t)
{
    return -1 * cosf(t * kHalfPi) + 1;
}

float CCTweenFunction::sineEaseOut(float t)
{
    return sinf(t * kHalfPi);
}

float CCTweenFunction::sineEaseInOut(float t)
{
    return -0.5f * (cosf(kPi * t) - 1);
}

float CCTweenFunction::quadEaseIn(float t)
{
    return t * t;
}

float CCTweenFunction::quadEaseOut(float t)
{
    // Equals 2t - t * t: 0.5 gives 0.75.
    return -1 * t * (t - 2);
}

float CCTweenFunction::quadEaseInOut(float t)
{
    // The in-out curves double t and join two halves at 1. Here 0.25 becomes 0.5 and gives 0.125.
    t = t * 2;
    if (t < 1)
    {
        return 0.5f * t * t;
    }
    --t;
    // For 0.75, t is now 0.5 and the result 0.875, mirroring the 0.125 at 0.25.
    return -0.5f * (t * (t - 2) - 1);
}

float CCTweenFunction::cubicEaseIn(float t)
{
    return t * t * t;
}

float CCTweenFunction::cubicEaseOut(float t)
{
    // Shifted to run from -1 to 0, the cube rises from -1 to 0 and the added 1 lifts it: 0.5 gives
    // 0.875.
    t = t - 1;
    return t * t * t + 1;
}

float CCTweenFunction::cubicEaseInOut(float t)
{
    t = t * 2;
    if (t < 1)
    {
        return 0.5f * t * t * t;
    }
    t -= 2;
    return 0.5f * (t * t * t + 2);
}

float CCTweenFunction::quartEaseIn(float t)
{
    return t * t * t * t;
}

float CCTweenFunction::quartEaseOut(float t)
{
    t = t - 1;
    // An even power loses the sign of the shifted t, hence the negation that the cubic and quintic
    // forms do without: 0.5 gives 1 - 0.0625 = 0.9375.
    return -(t * t * t * t - 1);
}

float CCTweenFunction::quartEaseInOut(float t)
{
    t = t * 2;
    if (t < 1)
    {
        return 0.5f * t * t * t * t;
    }
    t -= 2;
    // Negated for the same reason as in quartEaseOut: 0.75 becomes -0.5 and gives 0.96875.
    return -0.5f * (t * t * t * t - 2);
}

float CCTweenFunction::quintEaseIn(float t)
{
    return t * t * t * t * t;
}

float CCTweenFunction::quintEaseOut(float t)
{
    t = t - 1;
    return t * t * t * t * t + 1;
}

float CCTweenFunction::quintEaseInOut(float t)
{
    t = t * 2;
    if (t < 1)
    {
        return 0.5f * t * t * t * t * t;
    }
    t -= 2;
    return 0.5f * (t * t * t * t * t + 2);
}

float CCTweenFunction::expoEaseIn(float t)
{
    // Ends at 0.999, not 1.
    return t == 0 ? 0 : powf(2, 10 * (t - 1)) - 0.001f;
}

float CCTweenFunction::expoEaseOut(float t)
{
    // The formula alone would stop at 1 - 2^-10, so the end is returned exactly; at 0 it already
    // gives 0.
    return t == 1 ? 1 : -powf(2, -10 * t) + 1;
}

float CCTweenFunction::expoEaseInOut(float t)
{
    // No special cases at the ends: 2^-11 at 0 and 1 - 2^-11 at 1.
    t = t * 2;
    if (t < 1)
    {
        return 0.5f * powf(2, 10 * (t - 1));
    }
    // Both halves meet at 0.5, where the doubled t is 1 and the power is 1.
    return 0.5f * (-powf(2, -10 * (t - 1)) + 2);
}

// The circle curves take their roots, and the rest of their arithmetic, in double precision.
float CCTweenFunction::circEaseIn(float t)
{
    // Needs t within -1 to 1, otherwise the root is NaN. For example, 0.6 has the root 0.8 and
    // gives 0.2.
    return static_cast<float>(-1 * (std::sqrt(static_cast<double>(1 - t * t)) - 1));
}

float CCTweenFunction::circEaseOut(float t)
{
    t = t - 1;
    return static_cast<float>(std::sqrt(static_cast<double>(1 - t * t)));
}

float CCTweenFunction::circEaseInOut(float t)
{
    t = t * 2;
    if (t < 1)
    {
        return static_cast<float>(-0.5 * (std::sqrt(static_cast<double>(1 - t * t)) - 1));
    }
    // Moves the second half to -1 to 0, which keeps the root's argument from going negative: 0.7
    // becomes -0.6 and gives 0.9.
    t -= 2;
    return static_cast<float>(0.5 * (std::sqrt(static_cast<double>(1 - t * t)) + 1));
}

float CCTweenFunction::elasticEaseIn(float t, const float* easingParam, int paramCount)
{
    const float period = elasticPeriod(easingParam, paramCount);
    // The ends are returned exactly, because the damped wave is not quite 0 at the start.
    if (t == 0 || t == 1)
    {
        return t;
    }
    // A quarter period of shift puts the sine at -1 when the shifted t is 0, so the curve arrives
    // at 1.
    const float s = period / 4;
    t = t - 1;
    return -powf(2, 10 * t) * sinf((t - s) * kPi * 2 / period);
}

float CCTweenFunction::elasticEaseOut(float t, const float* easingParam, int paramCount)
{
    const float period = elasticPeriod(easingParam, paramCount);
    if (t == 0 || t == 1)
    {
        return t;
    }
    const float s = period / 4;
    // The same quarter-period shift makes the sine -1 at the start, where -1 + 1 is 0; the wave
    // then fades around 1.
    return powf(2, -10 * t) * sinf((t - s) * kPi * 2 / period) + 1;
}

float CCTweenFunction::elasticEaseInOut(float t, const float* easingParam, int paramCount)
{
    // A non-finite first parameter would make every value NaN: it counts as absent.
    float period = kElasticPeriod;
    if (easingParam && paramCount >= 1 && std::isfinite(easingParam[0]))
    {
        // Zero and negative values pass here, unlike in elasticPeriod(). Zero is replaced below,
        // and a negative period draws the same curve as its positive counterpart, since s changes
        // sign with it.
        period = easingParam[0];
    }
    if (t == 0 || t == 1)
    {
        return t;
    }
    t = t * 2;
    // Only an explicit zero selects this longer period; an absent parameter keeps 0.3.
    if (period == 0)
    {
        period = kElasticInOutPeriod;
    }
    const float s = period / 4;
    t = t - 1;
    // The halves meet at t = 0, where the sine is -1 and both formulas give 0.5.
    if (t < 0)
    {
        return -0.5f * powf(2, 10 * t) * sinf((t - s) * kPi * 2 / period);
    }
    return powf(2, -10 * t) * sinf((t - s) * kPi * 2 / period) * 0.5f + 1;
}

float CCTweenFunction::backEaseIn(float t)
{
    const float s = kBackOvershoot;
    // Negative until t reaches s / (s + 1), about 0.63, so the value first pulls back: 0.5 gives
    // about -0.088. Callers must accept results outside 0 to 1.
    return t * t * ((s + 1) * t - s);
}

float CCTweenFunction::backEaseOut(float t)
{
    const float s = kBackOvershoot;
    t = t - 1;
    // The mirror of backEaseIn: it overshoots 1 before settling, with 0.5 giving about 1.088.
    return t * t * ((s + 1) * t + s) + 1;
}

float CCTweenFunction::backEaseInOut(float t)
{
    // The larger constant offsets the halving of each part: the dip at t = 0.25 is about -0.1.
    const float s = kBackInOutOvershoot;
    t = t * 2;
    if (t < 1)
    {
        return (t * t * ((s + 1) * t - s)) / 2;
    }
    t = t - 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}

float CCTweenFunction::bounceEaseIn(float t)
{
    // The bounce-out curve reversed in both time and value.
    return 1 - bounceTime(1 - t);
}

float CCTweenFunction::bounceEaseOut(float t)
{
    return bounceTime(t);
}

float CCTweenFunction::bounceEaseInOut(float t)
{
    // Each half runs a whole bounce at half height. At 0.25 and 0.75 both branches call
    // bounceTime(0.5), and the two results add up to 1.
    if (t < 0.5f)
    {
        return (1 - bounceTime(1 - t * 2)) * 0.5f;
    }
    return bounceTime(t * 2 - 1) * 0.5f + 0.5f;
}

float CCTweenFunction::customEase(float t, const float* easingParam, int paramCount)
{
    // Control points are (x, y) pairs; only their y values shape the curve.
    if (!easingParam || paramCount < 8)
    {
        return t;
    }
    const float u = 1 - t;
    // A cubic Bezier in y that takes t directly as the curve parameter. With y values 0, 0, 1, 1,
    // t = 0.25 gives 0.140625 + 0.015625 = 0.15625. The ends are the first and last y, whatever
    // they are.
    return easingParam[1] * u * u * u + 3 * easingParam[3] * t * u * u + 3 * easingParam[5] * t * t * u +
           easingParam[7] * t * t * t;
}

NS_CC_EXT_END
