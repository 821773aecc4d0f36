/*
 * Checks the easing curves against known values, mostly through tweenTo, which picks the curve
 * from a type and passes on optional parameters with their count. The tests go from sample points
 * to the end points of the curves, then to unknown types and finally to parameters that are
 * missing, uncounted or unusable. Fallbacks are checked by comparing with a call that has to take
 * the same path, so there the results must match exactly and not just closely.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "extensions/Studio/Armature/utils/CCTweenFunction.h"

using namespace lantern::extension;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(CCTweenFunctionTest, CurveValuesThroughTweenTo)
{
    const float control[8] = {0, 0, 0, 0, 1, 1, 1, 1};       // y values 0, 0, 1, 1
    // Only the odd entries count, as the weights of a cubic Bezier curve at t. At 0.25 that is
    // 0.421875 * 0.2 + 0.421875 * 0.9 - 0.140625 * 0.4 + 0.015625 * 1 = 0.4234375.
    const float skewed[8] = {0, 0.2f, 0, 0.9f, 0, -0.4f, 0, 1};  // y values 0.2, 0.9, -0.4, 1
    struct Case
    {
        int type;
        float t;
        float expected;
        const float* params;
        int count;
    };
    const Case cases[] = {
        {TWEEN_LINEAR, 0.25f, 0.25f, nullptr, 0},
        {TWEEN_SINE_EASE_IN, 0.5f, 0.2928932f, nullptr, 0},
        {TWEEN_SINE_EASE_OUT, 0.5f, 0.7071068f, nullptr, 0},
        {TWEEN_SINE_EASE_IN_OUT, 0.25f, 0.1464466f, nullptr, 0},
        {TWEEN_QUAD_EASE_IN, 0.75f, 0.5625f, nullptr, 0},
        {TWEEN_QUAD_EASE_OUT, 0.25f, 0.4375f, nullptr, 0},
        {TWEEN_QUAD_EASE_IN_OUT, 0.25f, 0.125f, nullptr, 0},
        {TWEEN_QUAD_EASE_IN_OUT, 0.75f, 0.875f, nullptr, 0},
        {TWEEN_CUBIC_EASE_IN, 0.75f, 0.421875f, nullptr, 0},
        {TWEEN_CUBIC_EASE_OUT, 0.5f, 0.875f, nullptr, 0},
        {TWEEN_CUBIC_EASE_IN_OUT, 0.25f, 0.0625f, nullptr, 0},
        {TWEEN_CUBIC_EASE_IN_OUT, 0.75f, 0.9375f, nullptr, 0},
        {TWEEN_QUART_EASE_IN, 0.75f, 0.31640625f, nullptr, 0},
        {TWEEN_QUART_EASE_OUT, 0.25f, 0.68359375f, nullptr, 0},
        {TWEEN_QUART_EASE_IN_OUT, 0.25f, 0.03125f, nullptr, 0},
        {TWEEN_QUART_EASE_IN_OUT, 0.75f, 0.96875f, nullptr, 0},
        {TWEEN_QUINT_EASE_IN, 0.75f, 0.23730469f, nullptr, 0},
        {TWEEN_QUINT_EASE_OUT, 0.25f, 0.76269531f, nullptr, 0},
        {TWEEN_QUINT_EASE_IN_OUT, 0.25f, 0.015625f, nullptr, 0},
        {TWEEN_QUINT_EASE_IN_OUT, 0.75f, 0.984375f, nullptr, 0},
        {TWEEN_EXPO_EASE_IN, 0, 0, nullptr, 0},
        {TWEEN_EXPO_EASE_IN, 0.75f, 0.1757767f, nullptr, 0},
        {TWEEN_EXPO_EASE_IN, 1, 0.999f, nullptr, 0},
        {TWEEN_EXPO_EASE_OUT, 0.5f, 0.96875f, nullptr, 0},
        {TWEEN_EXPO_EASE_OUT, 1, 1, nullptr, 0},
        {TWEEN_EXPO_EASE_IN_OUT, 0, 0.00048828125f, nullptr, 0},
        {TWEEN_EXPO_EASE_IN_OUT, 0.25f, 0.015625f, nullptr, 0},
        {TWEEN_EXPO_EASE_IN_OUT, 1, 0.99951172f, nullptr, 0},
        {TWEEN_CIRC_EASE_IN, 0.5f, 0.1339746f, nullptr, 0},
        {TWEEN_CIRC_EASE_OUT, 0.25f, 0.66143783f, nullptr, 0},
        {TWEEN_CIRC_EASE_IN_OUT, 0.25f, 0.066987298f, nullptr, 0},
        {TWEEN_CIRC_EASE_IN_OUT, 0.75f, 0.9330127f, nullptr, 0},
        {TWEEN_ELASTIC_EASE_IN, 0.25f, -0.0055242717f, nullptr, 0},
        {TWEEN_ELASTIC_EASE_IN, 0.75f, 0.088388348f, nullptr, 0},
        {TWEEN_ELASTIC_EASE_OUT, 0.5f, 1.015625f, nullptr, 0},
        {TWEEN_ELASTIC_EASE_IN_OUT, 0.25f, -0.0078125f, nullptr, 0},
        {TWEEN_ELASTIC_EASE_IN_OUT, 0.75f, 1.0078125f, nullptr, 0},
        {TWEEN_BACK_EASE_IN, 0.5f, -0.0876975f, nullptr, 0},
        {TWEEN_BACK_EASE_OUT, 0.75f, 1.0641366f, nullptr, 0},
        {TWEEN_BACK_EASE_IN_OUT, 0.25f, -0.099681838f, nullptr, 0},
        {TWEEN_BACK_EASE_IN_OUT, 0.75f, 1.0996818f, nullptr, 0},
        {TWEEN_BOUNCE_EASE_IN, 0.75f, 0.52734375f, nullptr, 0},
        {TWEEN_BOUNCE_EASE_OUT, 0.5f, 0.765625f, nullptr, 0},
        {TWEEN_BOUNCE_EASE_OUT, 1, 1, nullptr, 0},
        {TWEEN_BOUNCE_EASE_IN_OUT, 0.25f, 0.1171875f, nullptr, 0},
        {TWEEN_BOUNCE_EASE_IN_OUT, 0.75f, 0.8828125f, nullptr, 0},
        {TWEEN_CUSTOM_EASING, 0.5f, 0.5f, control, 8},
        {TWEEN_CUSTOM_EASING, 0.25f, 0.4234375f, skewed, 8},
        {TWEEN_CUSTOM_EASING, 0.75f, 0.3828125f, skewed, 8},
        {TWEEN_CUSTOM_EASING, 0.3f, 0.3f, nullptr, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " at " << k.t);
        // The table holds plain integers, so the type is cast here. A custom curve without
        // parameters returns t itself, as the last case shows with 0.3.
        EXPECT_NEAR(CCTweenFunction::tweenTo(k.t, static_cast<CCTweenType>(k.type), k.params, k.count),
                    k.expected, 1e-5);
    }
}

TEST(CCTweenFunctionTest, EveryCurveRunsFromZeroToOneButTheExponentialDeviations)
{
    // Relies on the curve types having consecutive values from linear to bounce in-out. The custom
    // type is left out because its end points depend on its parameters.
    for (int type = TWEEN_LINEAR; type <= TWEEN_BOUNCE_EASE_IN_OUT; ++type)
    {
        SCOPED_TRACE(testing::Message() << "type " << type);
        float start = 0;
        float end = 1;
        if (type == TWEEN_EXPO_EASE_IN)
        {
            // The curve subtracts 0.001 from a power of two that reaches 1 at the end: 1 - 0.001 =
            // 0.999.
            end = 0.999f;
        }
        else if (type == TWEEN_EXPO_EASE_IN_OUT)
        {
            // In-out doesn't treat its end points specially, so it misses 0 and 1 by half of
            // 2^-10, which is 2^-11 or about 0.00049.
            start = std::ldexp(1.0f, -11);
            end = 1 - std::ldexp(1.0f, -11);
        }
        EXPECT_NEAR(CCTweenFunction::tweenTo(0, static_cast<CCTweenType>(type)), start, 1e-5);
        EXPECT_NEAR(CCTweenFunction::tweenTo(1, static_cast<CCTweenType>(type)), end, 1e-5);
    }
}

TEST(CCTweenFunctionTest, TypesOutsideTheTableEaseAsSineInOut)
{
    const int types[] = {31, -2, TWEEN_NONE, 12345};
    for (int type : types)
    {
        for (float t : {0.0f, 0.25f, 0.6f, 1.0f})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " at " << t);
            // Both sides must run the same function, so exact equality is wanted, also at the end
            // points.
            EXPECT_EQ(CCTweenFunction::tweenTo(t, static_cast<CCTweenType>(type)), CCTweenFunction::sineEaseInOut(t));
        }
    }
}

// Doesn't repeat the sine formula for every period. It compares each odd parameter with a call
// that passes the period it should be read as, or no parameter at all for the default.
TEST(CCTweenFunctionTest, ElasticPeriodComesFromAUsableFirstParameter)
{
    const float p06[] = {0.6f};
    const float zero[] = {0};
    const float negative[] = {-1};
    const float nan[] = {kNaN};
    // One float step above 0.45f and equal to 0.3f * 1.5f. Rounding the literal to 0.45f would
    // change the period slightly, and the comparison further down is exact.
    const float inOutDefault[] = {0.45000002f};
    struct Case
    {
        const char* what;
        const float* params;
        int count;
        const float* samePeriodAs;  // null: the default period 0.3
    };
    // In the second case the pointer is valid but the count is 0, so the count decides and the
    // value 0.6 must not be used.
    const Case inOrOut[] = {
        {"period 0.6", p06, 1, p06},
        {"a parameter not counted", p06, 0, nullptr},
        {"period 0", zero, 1, nullptr},
        {"a negative period", negative, 1, nullptr},
        {"a NaN period", nan, 1, nullptr},
    };
    for (const Case& k : inOrOut)
    {
        for (float t : {0.2f, 0.5f, 0.9f})
        {
            SCOPED_TRACE(testing::Message() << k.what << " at " << t);
            const float in = CCTweenFunction::elasticEaseIn(t, k.params, k.count);
            const float out = CCTweenFunction::elasticEaseOut(t, k.params, k.count);
            // A period of 0 or NaN that got through would end in a division by zero or a NaN
            // result. Stopping here reports that directly, before the comparisons.
            ASSERT_TRUE(std::isfinite(in));
            ASSERT_TRUE(std::isfinite(out));
            EXPECT_EQ(in, CCTweenFunction::elasticEaseIn(t, k.samePeriodAs, k.samePeriodAs ? 1 : 0));
            EXPECT_EQ(out, CCTweenFunction::elasticEaseOut(t, k.samePeriodAs, k.samePeriodAs ? 1 : 0));
        }
    }
    // A fixed value proves that the period has an effect: 0.6 gives 1 - 2^-6 = 0.984375, where the
    // default 0.3 gives 1 + 2^-6 = 1.015625.
    EXPECT_NEAR(CCTweenFunction::elasticEaseOut(0.5f, p06, 1), 0.984375f, 1e-5);

    // In-out reads 0 as 0.45 of its own and keeps any finite period.
    const Case inOut[] = {
        {"period 0", zero, 1, inOutDefault},
        {"period 0.6", p06, 1, p06},
        {"a NaN period", nan, 1, nullptr},
    };
    for (const Case& k : inOut)
    {
        for (float t : {0.2f, 0.5f, 0.9f})
        {
            SCOPED_TRACE(testing::Message() << "in-out, " << k.what << " at " << t);
            const float v = CCTweenFunction::elasticEaseInOut(t, k.params, k.count);
            ASSERT_TRUE(std::isfinite(v));
            EXPECT_EQ(v, CCTweenFunction::elasticEaseInOut(t, k.samePeriodAs, k.samePeriodAs ? 1 : 0));
        }
    }
    EXPECT_NEAR(CCTweenFunction::tweenTo(0.25f, TWEEN_ELASTIC_EASE_IN_OUT, zero, 1), 0.011969444f, 1e-5);
}

TEST(CCTweenFunctionTest, CustomCurveNeedsAllEightParameters)
{
    // Heap arrays of the exact length, so that a read past the end shows under the sanitizer.
    for (int count : {0, 1, 3, 7})
    {
        // For a count of 0 one float is still allocated, but tweenTo is told that there are none.
        std::unique_ptr<float[]> params(new float[count > 0 ? count : 1]);
        for (int i = 0; i < count; ++i)
        {
            // If any of these were used as a control value, the result would move away from the
            // 0.3 expected below.
            params[i] = 5;
        }
        SCOPED_TRACE(testing::Message() << count << " parameters");
        EXPECT_EQ(CCTweenFunction::tweenTo(0.3f, TWEEN_CUSTOM_EASING, params.get(), count), 0.3f);
    }
    // The four odd entries are all 1 and the Bezier weights sum to 1, so the curve is 1 at any t.
    // A result of 0.3 would mean that the full set had been ignored.
    std::unique_ptr<float[]> eight(new float[8]{0, 1, 0, 1, 0, 1, 0, 1});
    EXPECT_NEAR(CCTweenFunction::tweenTo(0.3f, TWEEN_CUSTOM_EASING, eight.get(), 8), 1, 1e-6);
}

}  // namespace
