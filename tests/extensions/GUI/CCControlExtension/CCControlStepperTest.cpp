/*
 * Checks a stepper's two parts: single taps, repeated steps while a part is held, wrapping and
 * rejected settings. SetUp() leaves a stepper at 0 in a range of 0 to 100 with a step of 1, and
 * with no events pending. Time passes only through frame(), so the repeat tests move it on by hand
 * in slices of 0.15 s between the begin of a touch and its end. Label colours tell whether a part
 * can step, and sprite colours whether it is pressed.
 */
#include <gtest/gtest.h>

#include "extensions/GUI/CCControlExtension/CCControlStepper.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

const Rgba kWhite{255, 255, 255, 255};
// Centres of the parts on screen: minus covers x 100 to 140, plus 140 to 180, and both cover y 100
// to 130.
const float kMinusX = 120, kPlusX = 160, kY = 115;

// Minus and plus parts of 40 x 30 each; the stepper's origin at (100, 100).
class StepperTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        stepper = CCControlStepper::create(sprite(), sprite());
        stepper->setPosition(CCPoint(100, 100));
        scene->addChild(stepper);
        listen(stepper, CCControlEventValueChanged);
        frame();
        take();
    }
    static CCSprite* sprite()
    {
        return CCSprite::createWithTexture(texture(40, 30, [](int, int) { return kWhite; }));
    }
    void tap(float x)
    {
        CCTouch* t = finger(x, kY);
        send(Began, t);
        send(Ended, t);
    }
    int changes() { return static_cast<int>(take().size()); }
    // The red channel stands for the whole grey: 55 while the part can step, 147 when it is at its
    // bound.
    int minusGrey() { return stepper->getMinusLabel()->getColor().r; }
    int plusGrey() { return stepper->getPlusLabel()->getColor().r; }
    // A part that is held and able to step is tinted, so white on both means that neither is
    // pressed.
    bool partsWhite()
    {
        return stepper->getMinusSprite()->getColor().r == 255 && stepper->getPlusSprite()->getColor().r == 255;
    }

    CCControlStepper* stepper = nullptr;
};

TEST_F(StepperTest, TapsStepAndGreyTheLabelAtABound)
{
    EXPECT_EQ(0.0, stepper->getValue());
    EXPECT_EQ(147, minusGrey());
    EXPECT_EQ(55, plusGrey());

    tap(kPlusX);
    EXPECT_EQ(1.0, stepper->getValue());
    EXPECT_EQ(1, changes());
    EXPECT_EQ(55, minusGrey());

    stepper->setValue(1);
    take();
    tap(kMinusX);
    tap(kMinusX);  // nothing to step: still sends
    EXPECT_EQ(0.0, stepper->getValue());
    EXPECT_EQ(2, changes());
    EXPECT_TRUE(partsWhite());

    stepper->setValue(100);
    EXPECT_EQ(147, plusGrey());
    CCTouch* t = finger(kPlusX, kY);
    send(Began, t);
    EXPECT_TRUE(partsWhite());  // the plus part cannot step
    send(Ended, t);
}

TEST_F(StepperTest, WrapsAroundAtBothEnds)
{
    // With wrapping there is no bound to stop at, so both labels show the active grey even at 0
    // and at 100.
    stepper->setWraps(true);
    EXPECT_EQ(55, minusGrey());
    EXPECT_EQ(55, plusGrey());
    stepper->setValue(100);
    tap(kPlusX);
    EXPECT_EQ(0.0, stepper->getValue());
    tap(kMinusX);
    EXPECT_EQ(100.0, stepper->getValue());
    EXPECT_EQ(55, minusGrey());
    EXPECT_EQ(55, plusGrey());
}

TEST_F(StepperTest, HoldingRepeatsOnTicksZeroThreeSixNineThenEveryTick)
{
    // The begin itself does not step. While the finger stays down, only the repeat ticks change
    // the value.
    CCTouch* t = finger(kPlusX, kY);
    send(Began, t);
    EXPECT_EQ(0.0, stepper->getValue());
    // Frames of one repeat interval: the 0.45 s delay is over after the third frame, so the first
    // tick comes with the fourth.
    std::vector<double> values;
    for (int i = 0; i < 18; ++i) {
        frame(0.15);
        values.push_back(stepper->getValue());
    }
    // tick n arrives on frame 4 + n; steps on ticks 0, 3, 6, 9, 12, 13, 14
    const std::vector<double> expected = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 7};
    // Frame 4 is tick 0 and gives 1, frame 7 is tick 3 and gives 2, and frames 16 to 18 are ticks
    // 12 to 14 and give 5, 6 and 7.
    EXPECT_EQ(expected, values);
    send(Ended, t);
    EXPECT_EQ(8.0, stepper->getValue());  // one more step on release
    // A whole second would hold several ticks if the repeat were still running.
    frame(1.0);
    EXPECT_EQ(8.0, stepper->getValue());
}

TEST_F(StepperTest, DraggingOutStopsTheRepeatAndReleasingOutsideAddsNothing)
{
    CCTouch* t = finger(kPlusX, kY);
    send(Began, t);
    move(t, kPlusX, kY + 100);
    send(Moved, t);
    EXPECT_TRUE(partsWhite());
    // Six frames are 0.9 s, past the 0.45 s delay, so a repeat left running would have stepped by
    // the fourth.
    for (int i = 0; i < 6; ++i)
        frame(0.15);
    send(Ended, t);
    EXPECT_EQ(0.0, stepper->getValue());
}

TEST_F(StepperTest, CancelledTouchStopsTheRepeatWithoutAFinalStep)
{
    CCTouch* t = finger(kPlusX, kY);
    send(Began, t);
    // The fourth frame brings the first tick, so there is one step before the cancel. take() then
    // removes its event.
    for (int i = 0; i < 4; ++i)
        frame(0.15);
    ASSERT_EQ(1.0, stepper->getValue());
    EXPECT_FALSE(partsWhite());
    take();
    send(Cancelled, t);
    EXPECT_TRUE(partsWhite());
    for (int i = 0; i < 20; ++i)
        frame(0.15);
    EXPECT_EQ(1.0, stepper->getValue());
    EXPECT_EQ(0, changes());
}

TEST_F(StepperTest, InvalidBoundsAndStepsAreRejected)
{
    // 100 equals the current maximum, and the bounds must differ, so equality is refused as well.
    // The same goes for a maximum of 0 against the minimum of 0.
    stepper->setMinimumValue(100);
    stepper->setStepValue(0);
    stepper->setMaximumValue(0);
    const std::vector<std::string> expected = {"Must be numerically less than maximumValue.",
                                               "Must be numerically greater than 0.",
                                               "Must be numerically greater than minimumValue."};
    EXPECT_EQ(expected, engine->asserts);
    EXPECT_EQ(0, changes());
    // A step from 0 to 1 shows that the refused calls left the bounds and the step as they were.
    tap(kPlusX);
    EXPECT_EQ(1.0, stepper->getValue());

    stepper->setMaximumValue(1);  // same value, still an event
    stepper->setWraps(false);
    // One event each from the tap, the new maximum and setWraps().
    EXPECT_EQ(3, changes());
}

}  // namespace
