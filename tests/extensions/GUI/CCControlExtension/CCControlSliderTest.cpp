/*
 * Checks how a slider turns touches and setter calls into a value, a thumb position and events.
 * SetUp() builds a slider with the range 0 to 1, shows it for one frame and drops the events
 * recorded so far. tap() takes an x along the track, and changes() counts the events since the
 * last take() and empties the list, so a second call counts only newer ones. Tests that need a
 * known count therefore drain the list just before the step they measure.
 */
#include <gtest/gtest.h>

#include "extensions/GUI/CCControlExtension/CCControlSlider.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

const Rgba kWhite{255, 255, 255, 255};

// A 100 x 10 track with a 10 x 20 thumb, the slider's origin at (100, 100): the thumb's centre
// line is y = 110 and track x maps to 100 + x.
class SliderTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        slider = CCControlSlider::create(sprite(100, 10), sprite(100, 10), sprite(10, 20));
        slider->setPosition(CCPoint(100, 100));
        scene->addChild(slider);
        listen(slider, CCControlEventValueChanged);
        frame();
        take();
    }
    static CCSprite* sprite(int w, int h)
    {
        return CCSprite::createWithTexture(texture(w, h, [](int, int) { return kWhite; }));
    }
    void tap(float x)
    {
        CCTouch* t = finger(100 + x, 110);
        send(Began, t);
        send(Ended, t);
    }
    int changes() { return static_cast<int>(take().size()); }

    CCControlSlider* slider = nullptr;
};

TEST_F(SliderTest, FreshSliderMapsTheTrackOntoItsRange)
{
    EXPECT_EQ(0.0f, slider->getValue());
    EXPECT_EQ(0.0f, slider->getMinimumValue());
    EXPECT_EQ(1.0f, slider->getMaximumValue());
    EXPECT_EQ(0.0f, slider->getMinimumAllowedValue());
    EXPECT_EQ(1.0f, slider->getMaximumAllowedValue());

    // Screen x 150 is track x 50 of 100, hence the value 0.5, the thumb at 50 and a progress
    // sprite cut to a width of 50.
    CCTouch* t = finger(150, 110);
    send(Began, t);
    EXPECT_FLOAT_EQ(0.5f, slider->getValue());
    EXPECT_FLOAT_EQ(50.0f, slider->getThumbSprite()->getPosition().x);
    EXPECT_FLOAT_EQ(50.0f, slider->getProgressSprite()->getTextureRect().size.width);
    EXPECT_TRUE(slider->isSelected());
    move(t, 175, 140);  // a drag off the slider keeps moving the thumb
    send(Moved, t);
    EXPECT_FLOAT_EQ(0.75f, slider->getValue());
    // Track x 300 is far past the end, so the value stops at the maximum.
    move(t, 400, 140);
    send(Moved, t);
    EXPECT_FLOAT_EQ(1.0f, slider->getValue());
    send(Ended, t);
    EXPECT_FLOAT_EQ(1.0f, slider->getValue());
    EXPECT_FALSE(slider->isSelected());
    // begin, two moves, end
    EXPECT_EQ(4, changes());
}

TEST_F(SliderTest, SetValueClampsAndAlwaysSends)
{
    // 2 is clamped to 1, and the next call sets the same 1 again. Both send, which makes two
    // events.
    slider->setValue(2);
    EXPECT_EQ(1.0f, slider->getValue());
    slider->setValue(1);
    EXPECT_EQ(2, changes());

    // 5 is above the maximum of 1, so the maximum becomes 5 + 1 and the value is lifted from 1 to
    // 5. All of this sends a single event.
    slider->setMinimumValue(5);
    EXPECT_EQ(5.0f, slider->getMinimumValue());
    EXPECT_EQ(6.0f, slider->getMaximumValue());
    EXPECT_EQ(5.0f, slider->getValue());
    EXPECT_EQ(1, changes());
}

TEST_F(SliderTest, MaximumBelowTheRangeMovesTheMinimum)
{
    // The mirror case: -3 is below the minimum of 0, so the minimum becomes -3 - 1 and the value
    // drops from 0 to -3.
    slider->setMaximumValue(-3);
    EXPECT_EQ(-4.0f, slider->getMinimumValue());
    EXPECT_EQ(-3.0f, slider->getMaximumValue());
    EXPECT_EQ(-3.0f, slider->getValue());
}

TEST_F(SliderTest, TouchesStayInTheAllowedRangeButSetValueDoesNot)
{
    slider->setMinimumAllowedValue(0.25f);
    slider->setMaximumAllowedValue(0.75f);
    // Track x 10 would be 0.1, which is raised to the allowed minimum of 0.25. In the same way x
    // 95 is lowered to 0.75 further down.
    tap(10);
    EXPECT_FLOAT_EQ(0.25f, slider->getValue());
    slider->setValue(0.6f);  // moves the thumb where a touch can reach the top
    tap(95);
    EXPECT_FLOAT_EQ(0.75f, slider->getValue());
    slider->setValue(0);
    EXPECT_EQ(0.0f, slider->getValue());
    slider->setValue(1);
    EXPECT_EQ(1.0f, slider->getValue());
}

TEST_F(SliderTest, HitBoxReachesHalfAThumbBeyondEitherEnd)
{
    // At value 0 the thumb stands at the left end, at 1 at the right end.
    struct Case { float value, x; bool claimed; float expected; };
    // The thumb is 10 wide, so the reach past an end is 5, with the edge itself included: -5 and
    // 105 are claimed, -6 and 106 are not.
    const Case cases[] = {
        {0, -5, true, 0}, {0, -6, false, 0}, {1, 105, true, 1}, {1, 106, false, 1},
    };
    for (const Case& c : cases) {
        slider->setValue(c.value);
        // Drops the event of setValue(), so a claimed touch leaves two, one from its begin and one
        // from its end, and an unclaimed touch none.
        take();
        CCTouch* t = finger(100 + c.x, 110);
        send(Began, t);
        EXPECT_EQ(c.claimed, slider->isSelected()) << c.x;
        EXPECT_EQ(c.expected, slider->getValue()) << c.x;
        send(Ended, t);
        EXPECT_EQ(c.claimed ? 2 : 0, changes()) << c.x;
    }
}

TEST_F(SliderTest, CancelledTouchReleasesTheThumbWithoutAValue)
{
    CCTouch* t = finger(130, 110);
    send(Began, t);
    ASSERT_TRUE(slider->isSelected());
    EXPECT_EQ(ccGRAY.r, slider->getThumbSprite()->getColor().r);
    // The begin has already set 0.3 and sent its event. With that removed, the count below belongs
    // to the cancel alone.
    take();
    send(Cancelled, t);
    EXPECT_FALSE(slider->isSelected());
    EXPECT_EQ(255, slider->getThumbSprite()->getColor().r);
    EXPECT_FLOAT_EQ(0.3f, slider->getValue());
    EXPECT_EQ(0, changes());
}

TEST_F(SliderTest, DisabledOrHiddenSliderTakesNoTouch)
{
    slider->setEnabled(false);
    EXPECT_EQ(128, slider->getThumbSprite()->getOpacity());
    tap(50);
    EXPECT_EQ(0, changes());
    slider->setEnabled(true);
    EXPECT_EQ(255, slider->getThumbSprite()->getOpacity());
    // The slider is enabled again by now, so being hidden is the only reason for the tap to have
    // no effect.
    slider->setVisible(false);
    tap(50);
    EXPECT_EQ(0, changes());
}

}  // namespace
