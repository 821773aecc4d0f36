#include <gtest/gtest.h>

#include <cmath>

#include "extensions/GUI/CCControlExtension/CCControlColourPicker.h"
#include "platform/CCFileUtils.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// The picker at (240, 160) with the sheet the project draws: the ring and the square share
// the centre (-10, 0) of the picker's space, i.e. (230, 160) on screen. The ring's band is
// 59 < d < 80 from there, the square's circle has radius 70 and its active square spans
// -35..35 on both axes around that centre.

// One float step past 230: the touch lands exactly on the vertical through the ring's centre,
// so that a distance of 59 or 80 comes out as exactly that.
const float kOnTheAxis = 1.52587890625e-05f;

class ColourPickerTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        CCFileUtils::sharedFileUtils()->addSearchPath(LANTERN_SOURCE_DIR "/");
        picker = CCControlColourPicker::create();
        ASSERT_NE(nullptr, picker);
        picker->setPosition(CCPoint(240, 160));
        scene->addChild(picker);
        listen(picker, CCControlEventValueChanged);
        frame();
        take();
    }
    void TearDown() override
    {
        ControlFixture::TearDown();
        CCFileUtils::purgeFileUtils();
    }
    /** A touch at an offset from the centre; returns whether a picker claimed it. */
    void tap(float dx, float dy)
    {
        CCTouch* t = finger(230 + dx, 160 + dy);
        send(Began, t);
        send(Ended, t);
    }
    int changes() { return static_cast<int>(take().size()); }

    CCControlColourPicker* picker = nullptr;
};

TEST_F(ColourPickerTest, StartsAtRedHueWithTheMarkerInTheBottomRightCorner)
{
    EXPECT_EQ(0.0f, picker->getHuePicker()->getHue());
    const ccColor3B tint = picker->getcolourPicker()->getBackground()->getColor();
    EXPECT_EQ(255, tint.r);
    EXPECT_EQ(0, tint.g);
    EXPECT_EQ(0, tint.b);
    EXPECT_NEAR(1.0f / 70, picker->getcolourPicker()->getSaturation(), 1e-6);
    EXPECT_EQ(0.0f, picker->getcolourPicker()->getBrightness());
}

TEST_F(ColourPickerTest, HueBandEdgesAreExcludedAndRightIsHalfway)
{
    // Straight up, only the ring's band reaches (the square's circle ends at 70).
    struct Case { float d; bool claimed; };
    const Case cases[] = {{80.2f, false}, {80.0f, false}, {79.5f, true}, {70.5f, true}};
    for (const Case& c : cases) {
        picker->getHuePicker()->setHue(10);
        tap(kOnTheAxis, c.d);
        EXPECT_EQ(c.claimed ? 1 : 0, changes()) << c.d;
        if (c.claimed) {
            EXPECT_NEAR(270.0f, picker->getHuePicker()->getHue(), 1e-3) << c.d;
        }
    }
    tap(75, 0);
    EXPECT_NEAR(180.0f, picker->getHuePicker()->getHue(), 1e-3);
    tap(-75, 0);
    const float left = picker->getHuePicker()->getHue();
    EXPECT_TRUE(std::fabs(left) < 1e-3 || std::fabs(left - 360) < 1e-3) << left;
}

TEST_F(ColourPickerTest, InnerBandEdgeAndDragsOutOfTheBandKeepTheHue)
{
    // The hue picker alone, ring centred on (-10, 0) of its space as in the panel.
    CCControlHuePicker* hue = new CCControlHuePicker();
    ASSERT_TRUE(hue->initWithTargetAndPos(hue, CCPoint(-100, -90)));
    hue->autorelease();
    hue->setPosition(CCPoint(240, 160));
    scene->addChild(hue);
    listen(hue, CCControlEventValueChanged);
    picker->setVisible(false);
    frame();
    take();
    for (float d : {58.8f, 59.0f}) {
        tap(kOnTheAxis, -d);
        EXPECT_EQ(0, changes()) << d;
    }
    CCTouch* t = finger(230, 160 - 59.5f);
    send(Began, t);
    EXPECT_NEAR(90.0f, hue->getHue(), 1e-3);
    move(t, 230 + 40, 160);  // out of the band
    send(Moved, t);
    EXPECT_NEAR(90.0f, hue->getHue(), 1e-3);
    send(Ended, t);
    EXPECT_EQ(1, changes());
}

TEST_F(ColourPickerTest, SquareClampsSaturationAndBrightness)
{
    CCControlSaturationBrightnessPicker* square = picker->getcolourPicker();
    tap(-35, 0);
    EXPECT_FLOAT_EQ(1.0f, square->getSaturation());
    EXPECT_FLOAT_EQ(0.5f, square->getBrightness());
    tap(60, 0);
    EXPECT_NEAR(1.0f / 70, square->getSaturation(), 1e-6);
    tap(0, 60);
    EXPECT_FLOAT_EQ(1.0f, square->getBrightness());
    tap(0, -60);
    EXPECT_FLOAT_EQ(0.0f, square->getBrightness());
}

TEST_F(ColourPickerTest, EventsReachTheTargetsOncePerChange)
{
    picker->setColor(ccc3(0, 0, 255));
    EXPECT_EQ(0, changes());
    EXPECT_NEAR(240.0f, picker->getHuePicker()->getHue(), 1e-3);

    listen(picker->getHuePicker(), CCControlEventValueChanged);
    tap(75, 0);  // the ring: once from the ring, once from the picker
    EXPECT_EQ(2, changes());
    const ccColor3B tint = picker->getcolourPicker()->getBackground()->getColor();
    EXPECT_EQ(0, tint.r);
    EXPECT_EQ(255, tint.g);
    EXPECT_EQ(255, tint.b);
    EXPECT_EQ(0, picker->getColor().r);

    tap(-35, 35);  // the square: once from the picker, the ring keeps its hue
    EXPECT_EQ(1, changes());
    EXPECT_NEAR(180.0f, picker->getHuePicker()->getHue(), 1e-3);
    EXPECT_EQ(255, picker->getColor().b);
}

TEST_F(ColourPickerTest, DisablingDimsBothMarkers)
{
    picker->setEnabled(false);
    EXPECT_EQ(128, picker->getHuePicker()->getSlider()->getOpacity());
    EXPECT_EQ(128, picker->getcolourPicker()->getSlider()->getOpacity());
    tap(75, 0);
    EXPECT_EQ(0, changes());
}

// The square's images are its children, which a script can remove: the square keeps them.
TEST_F(ColourPickerTest, TheSquareKeepsItsImagesWhenItsChildrenAreRemoved)
{
    CCControlSaturationBrightnessPicker* square = picker->getcolourPicker();
    CCSprite* background = square->getBackground();
    square->removeAllChildrenWithCleanup(true);
    frame();
    picker->setColor(ccc3(0, 128, 255));
    picker->setEnabled(false);
    picker->setEnabled(true);
    tap(5, 5);
    EXPECT_EQ(background, square->getBackground());
    EXPECT_EQ(nullptr, background->getParent());
}

}  // namespace
