/*
 * Drives a rotary knob with the fixture's touches and checks its value, the sprites that show that
 * value and the events it sends. SetUp() puts the knob into the scene, runs a frame and empties
 * the recorded events, so a test counts only what it causes itself. turn() sends a whole drag
 * given as offsets from the knob's centre, and the drag tests compare the change of value with the
 * angle swept.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "extensions/GUI/CCControlExtension/CCControlPotentiometer.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

const Rgba kWhite{255, 255, 255, 255};

// A 100 x 100 knob centred on (240, 160): the timer and thumb stand at the control's origin.
class PotentiometerTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        knob = new CCControlPotentiometer();
        ASSERT_TRUE(knob->initWithTrackSprite_ProgressTimer_ThumbSprite(
            sprite(100, 100), CCProgressTimer::create(sprite(100, 100)), sprite(10, 40)));
        // The scene holds the knob from addChild() on, so the reference from new can be given up
        // here.
        knob->autorelease();
        knob->setPosition(CCPoint(240, 160));
        scene->addChild(knob);
        listen(knob, CCControlEventValueChanged);
        frame();
        take();
    }
    static CCSprite* sprite(int w, int h)
    {
        return CCSprite::createWithTexture(texture(w, h, [](int, int) { return kWhite; }));
    }
    /** A drag from one offset of the centre to another. */
    void turn(CCPoint from, CCPoint to)
    {
        CCTouch* t = finger(240 + from.x, 160 + from.y);
        send(Began, t);
        move(t, 240 + to.x, 160 + to.y);
        send(Moved, t);
        send(Ended, t);
    }

    CCControlPotentiometer* knob = nullptr;
};

TEST_F(PotentiometerTest, ValueShowsAsPercentageAndRotation)
{
    EXPECT_EQ(0.0f, knob->getValue());
    EXPECT_EQ(0.0f, knob->getProgressTimer()->getPercentage());
    EXPECT_EQ(0.0f, knob->getThumbSprite()->getRotation());
    knob->setValue(0.25f);
    EXPECT_FLOAT_EQ(25.0f, knob->getProgressTimer()->getPercentage());
    EXPECT_FLOAT_EQ(90.0f, knob->getThumbSprite()->getRotation());
    // Setting the value it already has sends a second event.
    knob->setValue(0.25f);
    EXPECT_EQ(2u, take().size());
}

TEST_F(PotentiometerTest, QuarterTurnClockwiseAddsAQuarterOfTheRange)
{
    knob->setValue(0.5f);
    // From the top to the right is 90 degrees clockwise, 90 / 360 = 0.25 of the range 0 to 1, so
    // 0.5 becomes 0.75. The way back takes the same amount off.
    turn(CCPoint(0, 30), CCPoint(30, 0));
    EXPECT_NEAR(0.75f, knob->getValue(), 1e-5);
    turn(CCPoint(30, 0), CCPoint(0, 30));
    EXPECT_NEAR(0.5f, knob->getValue(), 1e-5);
    EXPECT_FALSE(knob->isSelected());
    EXPECT_EQ(255, knob->getThumbSprite()->getColor().r);
}

TEST_F(PotentiometerTest, CrossingBelowTheCentreCountsOnlyTheSweptAngle)
{
    knob->setValue(0.5f);
    // Bottom-left to bottom-right is counter-clockwise by 2 * atan(10 / 30).
    turn(CCPoint(-10, -30), CCPoint(10, -30));
    // About 36.9 degrees, which is 0.102 of the range, so the value ends near 0.398. Counting the
    // long way round would add some 323 degrees instead.
    const float swept = 2 * std::atan(10.0f / 30.0f) * 180.0f / static_cast<float>(M_PI);
    EXPECT_NEAR(0.5f - swept / 360.0f, knob->getValue(), 1e-4);
}

TEST_F(PotentiometerTest, RangeSettersMoveTheValueToTheOtherEnd)
{
    // 0.5 is still below the maximum of 1, so the maximum stays and the value goes up to it. A new
    // maximum sends the value to the minimum.
    knob->setMinimumValue(0.5f);
    EXPECT_EQ(0.5f, knob->getMinimumValue());
    EXPECT_EQ(1.0f, knob->getMaximumValue());
    EXPECT_EQ(1.0f, knob->getValue());
    knob->setMaximumValue(10);
    EXPECT_EQ(0.5f, knob->getValue());

    // 30 lies above the maximum of 10, so the maximum is pushed to 30 + 1.
    knob->setMinimumValue(30);
    EXPECT_EQ(30.0f, knob->getMinimumValue());
    EXPECT_EQ(31.0f, knob->getMaximumValue());
    EXPECT_EQ(31.0f, knob->getValue());
}

TEST_F(PotentiometerTest, TouchOnTheRimIsNotClaimed)
{
    // 290 is exactly 50 from the centre, the knob's radius, and does not count as inside. 289 is
    // 49 away and does.
    CCTouch* rim = finger(290, 160);
    send(Began, rim);
    EXPECT_FALSE(knob->isSelected());
    send(Ended, rim);
    CCTouch* inside = finger(289, 160);
    send(Began, inside);
    EXPECT_TRUE(knob->isSelected());
    EXPECT_EQ(ccGRAY.r, knob->getThumbSprite()->getColor().r);
    send(Ended, inside);
}

}  // namespace
