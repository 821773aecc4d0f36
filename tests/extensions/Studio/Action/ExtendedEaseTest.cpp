/*
 * Runs each ease around a probe action and compares the time the probe receives with values worked
 * out by hand. The tests call update directly, so the outcome depends on the curve and not on a
 * clock or a target. The Bezier ease has a test of its own because its curve comes from control
 * values that must be set first. Reversing and copying are checked through the wrapped probe as
 * well, since a wrapper of the right class could still hold the wrong inner action.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "actions/ActionHelpers.h"
#include "extensions/Studio/Action/CCEaseBezierAction.h"
#include "extensions/Studio/Action/CCEaseCircleActionIn.h"
#include "extensions/Studio/Action/CCEaseCircleActionInOut.h"
#include "extensions/Studio/Action/CCEaseCircleActionOut.h"
#include "extensions/Studio/Action/CCEaseCubicActionIn.h"
#include "extensions/Studio/Action/CCEaseCubicActionInOut.h"
#include "extensions/Studio/Action/CCEaseCubicActionOut.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuadraticActionOut.h"
#include "extensions/Studio/Action/CCEaseQuarticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuarticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuinticActionIn.h"
#include "extensions/Studio/Action/CCEaseQuinticActionInOut.h"
#include "extensions/Studio/Action/CCEaseQuinticActionOut.h"
#include "support/DirectorFixture.h"

namespace lantern {
namespace test {
namespace {

using namespace lantern::extension;

/** An interval action that remembers the last time it was given; its reverse is another one. */
class TimeProbe : public CCActionInterval
{
public:
    // The one-second duration plays no part in the expected values, because the tests pass t to
    // update themselves.
    static TimeProbe* create() { return ccCreateInterval<TimeProbe>(1.0f); }
    void update(float t) override { last = t; }
    CCObject* copyWithZone(CCZone* pZone) override
    {
        // The base class gets copy.zone() so that it fills in the object that copy.get() returns.
        // This method itself assigns neither last nor reversed.
        ActionCopy<TimeProbe> copy(pZone);
        CCActionInterval::copyWithZone(copy.zone());
        return copy.get();
    }
    CCActionInterval* reverse() override
    {
        TimeProbe* r = create();
        r->reversed = true;
        return r;
    }
    // Lies outside the 0 to 1 range of the expected results, so a probe that got no update cannot
    // pass for one at time 0.
    float last = -1;
    // Set in reverse() alone, so a true value proves that an ease reversed its inner action
    // instead of wrapping the old one again.
    bool reversed = false;
};

// Hides the concrete ease class, which lets different eases share one table.
typedef std::function<CCActionInterval*(CCActionInterval*)> MakeEase;

// T needs a static create that takes the inner action. It runs when the returned function is
// called, so one table row can build a new ease for each check.
template <typename T>
MakeEase make()
{
    return [](CCActionInterval* inner) { return T::create(inner); };
}

/** What the ease gives its inner action at t. */
float eased(const MakeEase& ease, float t)
{
    // A new probe per call keeps a value left by an earlier t from being read as the answer.
    TimeProbe* probe = TimeProbe::create();
    ease(probe)->update(t);
    return probe->last;
}

// TEST_F takes the suite name from the fixture class, so the alias gives these tests a name of
// their own.
typedef DirectorFixture ExtendedEaseTest;

TEST_F(ExtendedEaseTest, CurvesReshapeTime)
{
    // The in-out forms run the curve at double speed over each half. Cubic at 0.25 gives 0.5^3 / 2
    // = 0.0625, and quintic at 0.75 gives 1 - 0.5^5 / 2 = 0.984375. The out forms mirror the in
    // forms: cubic out at 0.5 is 1 - 0.5^3 = 0.875. Circle in at 0.5 is 1 - sqrt(1 - 0.25), about
    // 0.1339746.
    const struct
    {
        const char* name;
        MakeEase ease;
        float t;
        float want;
    } cases[] = {
        {"cubic in-out", make<CCEaseCubicActionInOut>(), 0.25f, 0.0625f},
        {"circle in-out", make<CCEaseCircleActionInOut>(), 0.25f, 0.0669873f},
        {"quadratic in-out", make<CCEaseQuadraticActionInOut>(), 0.5f, 0.5f},
        {"cubic in-out", make<CCEaseCubicActionInOut>(), 0.5f, 0.5f},
        {"quartic in-out", make<CCEaseQuarticActionInOut>(), 0.5f, 0.5f},
        {"quintic in-out", make<CCEaseQuinticActionInOut>(), 0.5f, 0.5f},
        {"circle in-out", make<CCEaseCircleActionInOut>(), 0.5f, 0.5f},
        {"quadratic in-out", make<CCEaseQuadraticActionInOut>(), 0.75f, 0.875f},
        {"quartic in-out", make<CCEaseQuarticActionInOut>(), 0.25f, 0.03125f},
        {"quintic in-out", make<CCEaseQuinticActionInOut>(), 0.75f, 0.984375f},
        {"quadratic in", make<CCEaseQuadraticActionIn>(), 0.5f, 0.25f},
        {"quadratic out", make<CCEaseQuadraticActionOut>(), 0.5f, 0.75f},
        {"cubic in", make<CCEaseCubicActionIn>(), 0.5f, 0.125f},
        {"cubic out", make<CCEaseCubicActionOut>(), 0.5f, 0.875f},
        {"quartic in", make<CCEaseQuarticActionIn>(), 0.5f, 0.0625f},
        {"quintic in", make<CCEaseQuinticActionIn>(), 0.5f, 0.03125f},
        {"quintic out", make<CCEaseQuinticActionOut>(), 0.5f, 0.96875f},
        {"circle in", make<CCEaseCircleActionIn>(), 0.5f, 0.1339746f},
        {"circle out", make<CCEaseCircleActionOut>(), 0.5f, 0.8660254f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(eased(c.ease, c.t), c.want, 1e-6) << c.name << " at " << c.t;
        // An ease may bend the time between the ends but must keep 0 and 1, or the inner action
        // would start or finish in the wrong state.
        EXPECT_NEAR(eased(c.ease, 0), 0, 1e-6) << c.name;
        EXPECT_NEAR(eased(c.ease, 1), 1, 1e-6) << c.name;
    }
}

TEST_F(ExtendedEaseTest, BezierUsesItsControlValuesAndReversesThem)
{
    TimeProbe* probe = TimeProbe::create();
    CCEaseBezierAction* ease = CCEaseBezierAction::create(probe);
    // Until control values are set the curve is flat at 0, even at t = 1, so the inner action does
    // not reach its end.
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        ease->update(t);
        EXPECT_EQ(probe->last, 0) << "no control values yet, t " << t;
    }
    // With 0, 0, 1, 1 the cubic Bezier at 0.5 is 3 * 0.25 * 0.5 + 0.125 = 0.5.
    ease->setBezierParamer(0, 0, 1, 1);
    ease->update(0.5f);
    EXPECT_FLOAT_EQ(probe->last, 0.5f);
    EXPECT_FLOAT_EQ(bezieratFunction(0, 0, 1, 1, 0.5f), 0.5f);

    CCActionInterval* reversed = ease->reverse();
    // Stops the test on a mismatch, because the static casts below do no check of their own.
    ASSERT_EQ(std::type_index(typeid(*reversed)), std::type_index(typeid(CCEaseBezierAction)));
    TimeProbe* inner = static_cast<TimeProbe*>(static_cast<CCActionEase*>(reversed)->getInnerAction());
    EXPECT_TRUE(inner->reversed);
    const struct
    {
        // At 0.25 the values 1, 1, 0, 0 give 0.75^3 + 3 * 0.25 * 0.75^2 = 0.421875 + 0.421875 =
        // 0.84375.
        float t, want;
    } reverseCases[] = {{0, 1}, {0.25f, 0.84375f}, {1, 0}};
    for (const auto& c : reverseCases)
    {
        reversed->update(c.t);
        EXPECT_FLOAT_EQ(inner->last, c.want) << "reversed: control values 1, 1, 0, 0; t " << c.t;
    }

    CCEaseBezierAction* copy = static_cast<CCEaseBezierAction*>(ease->copy()->autorelease());
    TimeProbe* copiedInner = static_cast<TimeProbe*>(copy->getInnerAction());
    // A shared probe would let the copy overwrite the time seen by the original.
    EXPECT_NE(copiedInner, probe);
    // Here 3 * 0.0625 * 0.75 + 0.015625 = 0.15625. The copy is taken after reverse(), so this also
    // shows that reversing left the original's control values in their old order.
    copy->update(0.25f);
    EXPECT_FLOAT_EQ(copiedInner->last, 0.15625f) << "the copy keeps the control values";
}

TEST_F(ExtendedEaseTest, ReverseKeepsTheFormAroundTheReversedInner)
{
    // These eases do not swap in for out when reversed: the wrapper keeps its class and just the
    // inner action turns round. type_index makes the class something a table can store and
    // compare.
    const struct
    {
        MakeEase ease;
        std::type_index type;
    } cases[] = {
        {make<CCEaseQuadraticActionOut>(), typeid(CCEaseQuadraticActionOut)},
        {make<CCEaseQuinticActionIn>(), typeid(CCEaseQuinticActionIn)},
        {make<CCEaseCircleActionInOut>(), typeid(CCEaseCircleActionInOut)},
        {make<CCEaseCubicActionOut>(), typeid(CCEaseCubicActionOut)},
    };
    for (const auto& c : cases)
    {
        CCActionInterval* ease = c.ease(TimeProbe::create());
        CCActionInterval* reversed = ease->reverse();
        // typeid on the dereferenced pointer yields the class of the object itself, not the
        // declared CCActionInterval.
        EXPECT_EQ(std::type_index(typeid(*reversed)), c.type);
        EXPECT_TRUE(static_cast<TimeProbe*>(static_cast<CCActionEase*>(reversed)->getInnerAction())->reversed);
        CCObject* copy = ease->copy()->autorelease();
        EXPECT_EQ(std::type_index(typeid(*copy)), c.type);
    }
}

}  // namespace
}  // namespace test
}  // namespace lantern
