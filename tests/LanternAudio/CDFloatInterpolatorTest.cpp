/*
 * Samples each interpolation curve at chosen times and compares the result with a value worked out
 * by hand, including times past the end, NaN and an unknown curve type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LanternAudio/CDFloatInterpolator.h"

using namespace LanternAudio;

namespace {

TEST(FloatInterpolatorTest, CurvesAtTheirMarks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Smooth step at 0.25 is 0.25 * 0.25 * (3 - 2 * 0.25) = 0.15625 of the range. The exponential
    // curve at 0.5 gives 10 * (0.03125 - 0.001) = 0.3025 rising, and 10 - 10 * 0.96875 = 0.3125
    // falling. Time 1.5 and NaN both give the end value. Type 7 stays at the start value at 0.5
    // and gives the end value at 1.
    const struct
    {
        int type;
        float start, end, t, expected;
    } cases[] = {
        {kCDInterpolationLinear, 0, 10, 0, 0},
        {kCDInterpolationLinear, 0, 10, 0.5f, 5},
        {kCDInterpolationLinear, 0, 10, 1, 10},
        {kCDInterpolationLinear, 0, 10, 1.5f, 10},
        {kCDInterpolationLinear, 0, 10, nan, 10},
        {kCDInterpolationSmoothStep, 0, 10, 0, 0},
        {kCDInterpolationSmoothStep, 0, 10, 0.25f, 10 * 0.15625f},
        {kCDInterpolationSmoothStep, 0, 10, 0.5f, 5},
        {kCDInterpolationSmoothStep, 0, 10, 1, 10},
        {kCDInterpolationExponential, 0, 10, 0, 0},
        {kCDInterpolationExponential, 0, 10, 0.5f, 10 * (std::pow(2.0f, -5.0f) - 0.001f)},
        {kCDInterpolationExponential, 0, 10, 1, 10},
        {kCDInterpolationExponential, 10, 0, 0, 10},
        {kCDInterpolationExponential, 10, 0, 0.5f, 10 - 10 * (1 - std::pow(2.0f, -5.0f))},
        {7, 0, 10, 0.5f, 0},
        {7, 0, 10, 1, 10},
    };
    for (const auto& c : cases)
    {
        CDFloatInterpolator interpolator(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.expected, 1e-5)
            << "type " << c.type << " from " << c.start << " to " << c.end << " at " << c.t;
    }
}

}  // namespace
