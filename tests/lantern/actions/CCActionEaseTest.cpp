// Built without floating-point contraction: the expected values are exact single-precision
// results of the curves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "actions/CCActionEase.h"
#include "actions/CCCallFuncN.h"
#include "actions/CCEaseBackIn.h"
#include "actions/CCEaseBackInOut.h"
#include "actions/CCEaseBackOut.h"
#include "actions/CCEaseBounce.h"
#include "actions/CCEaseBounceIn.h"
#include "actions/CCEaseBounceInOut.h"
#include "actions/CCEaseBounceOut.h"
#include "actions/CCEaseElastic.h"
#include "actions/CCEaseElasticIn.h"
#include "actions/CCEaseElasticInOut.h"
#include "actions/CCEaseElasticOut.h"
#include "actions/CCEaseExponentialIn.h"
#include "actions/CCEaseExponentialInOut.h"
#include "actions/CCEaseExponentialOut.h"
#include "actions/CCEaseIn.h"
#include "actions/CCEaseInOut.h"
#include "actions/CCEaseOut.h"
#include "actions/CCEaseRateAction.h"
#include "actions/CCEaseSineIn.h"
#include "actions/CCEaseSineInOut.h"
#include "actions/CCEaseSineOut.h"
#include "actions/CCFadeTo.h"
#include "actions/CCMoveBy.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSequence.h"
#include "actions/CCSpawn.h"
#include "support/RecordingScriptEngine.h"
#include "tests/lantern/actions/ActionFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// Feeds an ease its time directly and reads what the ease hands on to its inner action. The probe
// stands in for a real inner action because it stores the last value given to update(), so a curve
// can be checked without frame times or rounding from the manager.
class EaseTest : public ActionFixture
{
protected:
    /** f(t) of the ease: what its inner action is updated with. */
    float curve(CCActionEase* ease, Probe* inner, float t)
    {
        // Calling update() by hand skips the action manager, so t reaches the ease unchanged. The
        // probe's last value starts at -1 and is kept between calls, so an ease that failed to
        // update its inner action would show up as a stale value.
        ease->update(t);
        return inner->last;
    }
};

using Make = std::function<CCActionEase*(CCActionInterval*)>;

// Samples each curve at five points. Each row carries a factory, and the loop wraps a fresh probe
// with it, so no value from an earlier curve can pass for a result of the next.
TEST_F(EaseTest, CurveValuesAtQuarters)
{
    struct Case
    {
        const char* name;
        Make make;
        float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
    };
    // The numbers follow from the curves. Rate 2 in is t squared, so 0.25 gives 0.0625, while rate
    // 2 out is the square root, so 0.25 gives 0.5. Exponential in is 2^(10(t-1)) - 0.001, so 0.5
    // gives 0.03125 - 0.001 = 0.03025. Bounce in mirrors bounce out: 1 - 0.97265625 = 0.02734375
    // at 0.25. Elastic and back curves leave the range 0 to 1 on purpose.
    const Case cases[] = {
        {"in rate 2", [](CCActionInterval* a) { return CCEaseIn::create(a, 2); }, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {"out rate 2", [](CCActionInterval* a) { return CCEaseOut::create(a, 2); },
         {0, 0.5f, 0.707106769f, 0.866025388f, 1}},
        {"in-out rate 2", [](CCActionInterval* a) { return CCEaseInOut::create(a, 2); }, {0, 0.125f, 0.5f, 0.875f, 1}},
        {"exponential in", [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); },
         {0, 0.00452427147f, 0.0302499998f, 0.17577669f, 0.999000013f}},
        {"exponential out", [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); },
         {0, 0.823223293f, 0.96875f, 0.994475722f, 1}},
        {"exponential in-out", [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); },
         {0.00048828125f, 0.015625f, 0.5f, 0.984375f, 0.99951171875f}},
        {"sine in", [](CCActionInterval* a) { return CCEaseSineIn::create(a); },
         {0, 0.0761204958f, 0.292893231f, 0.617316604f, 1}},
        {"sine out", [](CCActionInterval* a) { return CCEaseSineOut::create(a); },
         {0, 0.382683456f, 0.707106769f, 0.923879504f, 1}},
        {"sine in-out", [](CCActionInterval* a) { return CCEaseSineInOut::create(a); },
         {0, 0.146446615f, 0.5f, 0.853553414f, 1}},
        {"elastic in", [](CCActionInterval* a) { return CCEaseElasticIn::create(a); },
         {0, -0.00552427163f, -0.015625013f, 0.088388212f, 1}},
        {"elastic out", [](CCActionInterval* a) { return CCEaseElasticOut::create(a); },
         {0, 0.911611676f, 1.015625f, 1.00552428f, 1}},
        {"elastic in-out", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a); },
         {0, -0.00781250652f, 0.5f, 1.0078125f, 1}},
        {"bounce in", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); },
         {0, 0.02734375f, 0.234375f, 0.52734375f, 1}},
        {"bounce out", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); },
         {0, 0.47265625f, 0.765625f, 0.97265625f, 1}},
        {"bounce in-out", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); },
         {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
        {"back in", [](CCActionInterval* a) { return CCEaseBackIn::create(a); },
         {0, -0.0641365647f, -0.087697506f, 0.182590306f, 1}},
        {"back out", [](CCActionInterval* a) { return CCEaseBackOut::create(a); },
         {0, 0.817409694f, 1.08769751f, 1.06413651f, 1}},
        {"back in-out", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); },
         {0, -0.0996818393f, 0.5f, 1.09968185f, 1}},
        // The family bases and the plain ease apply no curve.
        {"plain", [](CCActionInterval* a) { return CCActionEase::create(a); }, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"rate base", [](CCActionInterval* a) { return CCEaseRateAction::create(a, 3); }, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"elastic base", [](CCActionInterval* a) { return CCEaseElastic::create(a); }, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"bounce base", [](CCActionInterval* a) { return CCEaseBounce::create(a); }, {0, 0.25f, 0.5f, 0.75f, 1}},
    };
    // These times must stay in the same order as the values in Case::at, since one index reads
    // both arrays.
    const float ts[] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Probe* inner = Probe::make("p", 2);
        CCActionEase* ease = c.make(inner);
        // A null ease must end the test here, because the next lines dereference it.
        ASSERT_TRUE(ease);
        // The duration of 2 comes from the probe: an ease takes over the length of its inner
        // action. The times passed to update() are fractions, so this length does not change the
        // expected values.
        EXPECT_FLOAT_EQ(2, ease->getDuration());
        // Starting the ease must start the inner action on the same node, which the next check
        // reads back from the probe.
        ease->startWithTarget(node);
        EXPECT_EQ(node, inner->getTarget());
        // The tolerance of 2.5e-7 is about two float steps just above 1, which leaves room for
        // rounding in the maths library but not for a different formula.
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(c.at[i], curve(ease, inner, ts[i]), 2.5e-7) << "t = " << ts[i];
    }
}

// Compares with EXPECT_EQ where a curve has to hit a value exactly: at its ends, at the join of
// two halves and at the low points between bounces.
TEST_F(EaseTest, ExactValuesAtTheEdges)
{
    // One probe serves all the eases below. That works because none of them is started and curve()
    // reads the probe straight after the update it made itself.
    Probe* inner = Probe::make("p", 1);
    struct Case
    {
        CCActionEase* ease;
        float t, value;
    };
    // Exponential in-out does not reach its ends: at 0 it gives half of 2^-10, which is
    // 0.00048828125, and at 1 it gives 1 minus that. The three bounce rows sit at the lowest point
    // of each later bounce, where the squared term vanishes and only the offset 0.75, 0.9375 or
    // 0.984375 is left.
    const Case cases[] = {
        {CCEaseExponentialIn::create(inner), 0, 0},
        {CCEaseExponentialIn::create(inner), 1, 1 - 0.001f},  // not 1
        {CCEaseExponentialOut::create(inner), 0, 0},
        {CCEaseExponentialOut::create(inner), 1, 1},
        {CCEaseExponentialInOut::create(inner), 0, 0.00048828125f},
        {CCEaseExponentialInOut::create(inner), 0.5f, 0.5f},
        {CCEaseExponentialInOut::create(inner), 1, 0.99951171875f},
        {CCEaseInOut::create(inner, 2), 0.25f, 0.125f},
        {CCEaseInOut::create(inner, 2), 0.75f, 0.875f},
        {CCEaseBounceOut::create(inner), 1.5f / 2.75f, 0.75f},
        {CCEaseBounceOut::create(inner), 2.25f / 2.75f, 0.9375f},
        {CCEaseBounceOut::create(inner), 2.625f / 2.75f, 0.984375f},
        {CCEaseElasticIn::create(inner, 0.7f), 1, 1},
        {CCEaseElasticOut::create(inner, 0.7f), 0, 0},
        {CCEaseBackIn::create(inner), 0, 0},
        {CCEaseBackOut::create(inner), 0, 0},
    };
    for (const Case& c : cases)
    {
        // Several rows share a class, so the trace adds the time. typeid on the dereferenced
        // pointer gives the class of the object itself, not CCActionEase.
        SCOPED_TRACE(std::string(typeid(*c.ease).name()) + " at " + std::to_string(c.t));
        EXPECT_EQ(c.value, curve(c.ease, inner, c.t));
    }
    // The arcs of the bounce meet at 1/2.75, 2/2.75 and 2.5/2.75, where the curve touches 1. For
    // the first arc, 7.5625 * (1/2.75)^2 = 1. The divisions are rounded, so these points are
    // checked with a tolerance.
    CCActionEase* bounce = CCEaseBounceOut::create(inner);
    for (float t : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f})
        EXPECT_NEAR(1, curve(bounce, inner, t), 1e-6) << t;
    CCActionEase* backIn = CCEaseBackIn::create(inner);
    EXPECT_FLOAT_EQ(1, curve(backIn, inner, 1));
    // Back in first pulls away from its goal. It is deepest near t = 0.42, at about -0.1, so the
    // bound of -0.09 proves that the dip is there.
    EXPECT_LT(curve(backIn, inner, 0.42f), -0.09f);
    EXPECT_NEAR(-0.015625f, curve(CCEaseElasticIn::create(inner), inner, 0.5f), 1e-6);
}

// A period of 0 is stored as given and replaced only when an update between the ends needs it. The
// reverse is taken after that update, so it has to inherit the replaced period.
TEST_F(EaseTest, ElasticInOutWithPeriodZeroTakesItsDefaultOnTheFirstInnerUpdate)
{
    // The inner action is a real move because the test also reverses the ease, and that needs an
    // inner action with a reverse of its own.
    CCEaseElasticInOut* ease = CCEaseElasticInOut::create(CCMoveBy::create(1, CCPoint(1, 0)), 0);
    ease->startWithTarget(node);
    // At t = 0 the period is not needed yet, so the getter still answers 0 afterwards.
    ease->update(0);
    EXPECT_EQ(0, ease->getPeriod());
    ease->update(0.3f);
    // An exact comparison: 0.45000002f is the float just above the one that 0.45f names, so
    // shortening the constant would make the check fail.
    EXPECT_EQ(0.45000002f, ease->getPeriod());
    CCEaseElasticInOut* back = static_cast<CCEaseElasticInOut*>(ease->reverse());
    ASSERT_TRUE(back);
    EXPECT_EQ(0.45000002f, back->getPeriod());
}

// Checks three things for each ease: a copy has the same class, tag and parameter, the reverse has
// the expected class and parameter, and playing the reverse really moves a node backwards.
TEST_F(EaseTest, ReversesAndCopiesKeepClassAndParameters)
{
    struct Case
    {
        CCActionEase* ease;
        const char* reverseClass;
        float parameter;  // the reverse's rate or period; 0 where there is none
    };
    // CCEaseIn, CCEaseOut and the rate base keep their class and invert the rate, so 2 becomes 0.5
    // and 4 becomes 0.25. CCEaseInOut keeps its rate of 2. The other in and out forms swap class,
    // and their in-out forms reverse to themselves. CCEaseElastic is absent because its reverse is
    // null, which is checked after the loop.
    const Case cases[] = {
        {CCActionEase::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCActionEase).name(), 0},
        {CCEaseRateAction::create(CCMoveBy::create(1, CCPoint(10, 0)), 4), typeid(CCEaseRateAction).name(), 0.25f},
        {CCEaseIn::create(CCMoveBy::create(1, CCPoint(10, 0)), 2), typeid(CCEaseIn).name(), 0.5f},
        {CCEaseOut::create(CCMoveBy::create(1, CCPoint(10, 0)), 2), typeid(CCEaseOut).name(), 0.5f},
        {CCEaseInOut::create(CCMoveBy::create(1, CCPoint(10, 0)), 2), typeid(CCEaseInOut).name(), 2},
        {CCEaseExponentialIn::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseExponentialOut).name(), 0},
        {CCEaseExponentialOut::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseExponentialIn).name(), 0},
        {CCEaseExponentialInOut::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseExponentialInOut).name(), 0},
        {CCEaseSineIn::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseSineOut).name(), 0},
        {CCEaseSineOut::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseSineIn).name(), 0},
        {CCEaseSineInOut::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseSineInOut).name(), 0},
        {CCEaseElasticIn::create(CCMoveBy::create(1, CCPoint(10, 0)), 0.4f), typeid(CCEaseElasticOut).name(), 0.4f},
        {CCEaseElasticOut::create(CCMoveBy::create(1, CCPoint(10, 0)), 0.4f), typeid(CCEaseElasticIn).name(), 0.4f},
        {CCEaseElasticInOut::create(CCMoveBy::create(1, CCPoint(10, 0)), 0.4f), typeid(CCEaseElasticInOut).name(),
         0.4f},
        {CCEaseBounce::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseBounce).name(), 0},
        {CCEaseBounceIn::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseBounceOut).name(), 0},
        {CCEaseBounceOut::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseBounceIn).name(), 0},
        {CCEaseBounceInOut::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseBounceInOut).name(), 0},
        {CCEaseBackIn::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseBackOut).name(), 0},
        {CCEaseBackOut::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseBackIn).name(), 0},
        {CCEaseBackInOut::create(CCMoveBy::create(1, CCPoint(10, 0))), typeid(CCEaseBackInOut).name(), 0},
    };
    // Reads the rate or the period through the family base, so one helper serves all the classes.
    // Eases with neither answer 0, which matches the 0 in their rows.
    auto parameterOf = [](CCActionInterval* a) -> float {
        if (CCEaseRateAction* r = dynamic_cast<CCEaseRateAction*>(a))
            return r->getRate();
        if (CCEaseElastic* e = dynamic_cast<CCEaseElastic*>(a))
            return e->getPeriod();
        return 0;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(typeid(*c.ease).name());
        c.ease->setTag(11);
        // copy() returns an object that the caller owns, so autorelease() hands it to the
        // fixture's pool.
        CCActionEase* copy = static_cast<CCActionEase*>(c.ease->copy()->autorelease());
        EXPECT_STREQ(typeid(*c.ease).name(), typeid(*copy).name());
        EXPECT_EQ(11, copy->getTag());
        EXPECT_EQ(parameterOf(c.ease), parameterOf(copy));
        ASSERT_TRUE(copy->getInnerAction());
        // The copy needs an inner action of its own. With a shared one, two running eases would
        // overwrite each other's target and elapsed time.
        EXPECT_NE(c.ease->getInnerAction(), copy->getInnerAction());
        EXPECT_STREQ(typeid(CCMoveBy).name(), typeid(*copy->getInnerAction()).name());

        CCActionEase* back = static_cast<CCActionEase*>(c.ease->reverse());
        ASSERT_TRUE(back);
        EXPECT_STREQ(c.reverseClass, typeid(*back).name());
        EXPECT_FLOAT_EQ(c.parameter, parameterOf(back));
        // The reverse plays the reversed inner move: the node goes back by 10 (the exponential
        // curves stop a little short of 1).
        node->setPosition(CCPoint(0, 0));
        // The position was reset because all the cases move the same node, and each expects to end
        // at -10 counted from 0.
        run(back);
        stepsUntilDone(0.25f);
        // The widest miss comes from the exponential in curve, which ends at 0.999 and so leaves
        // the node at -9.99. The tolerance of 0.011 just covers that gap of 0.01.
        EXPECT_NEAR(-10, node->getPositionX(), 0.011);
    }

    // The engine has to be installed before the call below so that the assertion text is recorded.
    // It is removed by hand at the end because this fixture's TearDown does not do it.
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    EXPECT_EQ(nullptr, CCEaseElastic::create(CCMoveBy::create(1, CCPoint(1, 1)))->reverse());
    EXPECT_EQ(std::vector<std::string>{"Override me"}, engine->asserts);
    RecordingScriptEngine::uninstall();
}

// Runs eases the way a game would, nested in a sequence and a spawn and driven by the manager at
// 60 frames a second.
TEST_F(EaseTest, ANodeMovesFadesAndScalesThroughEasedSequencesWithACallbackAtTheEnd)
{
    node->setPosition(CCPoint(0, 0));
    node->setOpacity(255);
    Callee* done = Callee::make("done");
    CCFiniteTimeAction* move = CCEaseInOut::create(CCMoveBy::create(1, CCPoint(100, 50)), 2);
    // The timeline is one second of move, one second of spawn (the longer of 0.5 and 1), one
    // second of move back, then the callback. The closing nullptr ends each argument list.
    run(CCSequence::create(move,
                           CCSpawn::create(CCEaseSineOut::create(CCFadeTo::create(0.5f, 0)),
                                           CCEaseBackOut::create(CCScaleTo::create(1, 2)), nullptr),
                           static_cast<CCActionInterval*>(move)->reverse(),
                           CCCallFuncN::create(done, callfuncN_selector(Callee::callWithNode)), nullptr));
    // The first tick only starts the action at time 0, so 31 ticks make 30 frames, or half a
    // second. The move is fastest there, at about 3.3 units a frame, so a miscount of one frame
    // would break the tolerance of 1.5.
    tick(1 / 60.0f, 31);
    // Half way through the first second the in-out move is half way.
    EXPECT_NEAR(50, node->getPositionX(), 1.5f);
    int steps = stepsUntilDone(1 / 60.0f);
    // stepsUntilDone() answers -1 when the sequence does not end within its limit, so a positive
    // count proves that it finished.
    EXPECT_GT(steps, 0);
    EXPECT_NEAR(0, node->getPositionX(), 1e-3);
    EXPECT_NEAR(0, node->getPositionY(), 1e-3);
    EXPECT_EQ(0, node->getOpacity());
    EXPECT_FLOAT_EQ(2, node->getScale());
    EXPECT_EQ(1, done->calls);
    EXPECT_EQ(node, done->lastNode);
}

}  // namespace
