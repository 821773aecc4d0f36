/*
 * Checks a switch whose on and off images form a strip that slides behind a mask, with a thumb on
 * top. The tests set the state directly or by touch, then read the strip's offset, the events and
 * the pixels drawn. A release starts a slide that takes several frames, so settle() has to run
 * before the final offset is read. SetUp() leaves the switch on and the event list empty.
 */
#include <gtest/gtest.h>

#include "actions/CCActionManager.h"
#include "extensions/GUI/CCControlExtension/CCControlSwitch.h"
#include "extensions/GUI/CCControlExtension/CCControlSwitchSprite.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// A 60 x 30 switch centred on (240, 160), so its space starts at (210, 145). The mask hides
// the first 10 columns; on is red, off is green, the 30-wide thumb blue.
class SwitchTest : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        CCSprite* mask = CCSprite::createWithTexture(
            texture(60, 30, [](int x, int) { return Rgba{255, 255, 255, x < 10 ? 0 : 255}; }));
        sw = CCControlSwitch::create(mask, solid(60, kRed), solid(60, kGreen), solid(30, kBlue));
        sw->setPosition(CCPoint(240, 160));
        scene->addChild(sw);
        listen(sw, CCControlEventValueChanged);
        frame();
        take();
    }
    static CCSprite* solid(int w, Rgba c)
    {
        return CCSprite::createWithTexture(texture(w, 30, [c](int, int) { return c; }));
    }
    // The strip's offset: 0 when on, -45 when off, and in between during a drag or a slide.
    float slider() { return sw->getSwitchSprite()->getSliderXPosition(); }
    void settle()
    {
        for (int i = 0; i < 20; ++i)
            frame();
    }
    int changes() { return static_cast<int>(take().size()); }
    // Reads the screen at an x of the switch's own space, on its middle row.
    Rgba at(float x) { return HeadlessGL::pixel(static_cast<int>(210 + x), 160); }

    CCControlSwitch* sw = nullptr;
};

TEST_F(SwitchTest, SetOnMovesTheStripAndAlwaysSends)
{
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(0.0f, slider());
    // 45 is the width of 60 less half the 30-wide thumb.
    EXPECT_EQ(-45.0f, sw->getSwitchSprite()->getOffPosition());
    // Without the second argument the strip jumps to its place, so no settle() is needed.
    sw->setOn(false);
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(-45.0f, slider());
    sw->setOn(false);
    EXPECT_EQ(2, changes());
}

TEST_F(SwitchTest, TapTogglesAndDragDecidesBySideOfRelease)
{
    struct Case { float moveTo, releaseAt; bool on; };
    // no move: a tap toggles; any move: the side of the middle (x 30) where it ends
    const Case cases[] = {{-1, 45, false}, {-1, 45, true}, {44, 10, false}, {46, 31, true}, {20, 30.5f, true},
                          {40, 29, false}};
    // The switch is not reset between rows, so a tap row depends on the state left before it: on,
    // tap to off, tap to on. The 30.5 row finds the switch on and leaves it on, and still sends
    // one event.
    for (const Case& c : cases) {
        CCTouch* t = finger(210 + 45, 160);
        send(Began, t);
        EXPECT_EQ(ccGRAY.r, sw->getSwitchSprite()->getThumbSprite()->getColor().r);
        if (c.moveTo >= 0) {
            move(t, 210 + c.moveTo, 160);
            send(Moved, t);
            EXPECT_TRUE(sw->hasMoved());
        }
        // Changes where the finger is without sending Moved, so the first two rows still count as
        // taps.
        move(t, 210 + c.releaseAt, 160);
        send(Ended, t);
        EXPECT_EQ(255, sw->getSwitchSprite()->getThumbSprite()->getColor().r);
        EXPECT_EQ(c.on, sw->isOn()) << c.moveTo << " " << c.releaseAt;
        EXPECT_EQ(1, changes());
        settle();
        EXPECT_EQ(c.on ? 0.0f : -45.0f, slider());
    }
}

TEST_F(SwitchTest, DragClampsAndCancelSettlesLikeAnEnd)
{
    CCTouch* t = finger(240, 160);
    send(Began, t);
    // The finger goes 140 to the left, but the strip stops at its off position. Going far to the
    // right stops it at 0.
    move(t, 100, 160);
    send(Moved, t);
    EXPECT_EQ(-45.0f, slider());
    move(t, 400, 160);
    send(Moved, t);
    EXPECT_EQ(0.0f, slider());
    // x 5 is left of the middle at 30, so the cancel turns the switch off although the strip last
    // stood at 0.
    move(t, 215, 160);
    send(Cancelled, t);
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(1, changes());
    settle();
    EXPECT_EQ(-45.0f, slider());
}

TEST_F(SwitchTest, SlideLogsEveryStep)
{
    lantern::test::ScopedLogLevel debugLog;
    // The capture has to be in place before the slide starts, since the lines are looked for in
    // standard output.
    StdoutCapture out;
    sw->setOn(false, true);
    settle();
    bool stepped = false;
    for (const std::string& line : out.lines())
        stepped = stepped || line.find("key = sliderXPosition, value = ") != std::string::npos;
    EXPECT_TRUE(stepped);
    EXPECT_EQ(-45.0f, slider());
}

TEST_F(SwitchTest, StripIsDrawnThroughTheMask)
{
    frame();
    // A point well away from the switch gives the background colour, which the masked columns must
    // show too.
    const Rgba outside = HeadlessGL::pixel(100, 100);
    EXPECT_TRUE(at(5).near(outside)) << at(5);
    EXPECT_TRUE(at(25).near(kRed)) << at(25);
    // When on, the thumb is centred on x 60 and covers 45 to 75, so it reaches past the 60-wide
    // mask.
    EXPECT_TRUE(at(65).near(kBlue)) << at(65);  // the thumb is drawn over, unmasked
    sw->setOn(false);
    frame();
    // When off, the thumb covers 0 to 30, so x 45 shows the green image and x 20 the thumb.
    EXPECT_TRUE(at(45).near(kGreen)) << at(45);
    EXPECT_TRUE(at(20).near(kBlue)) << at(20);
}

TEST_F(SwitchTest, ANewMaskOfAnotherSizeGetsAStripOfItsSize)
{
    CCControlSwitchSprite* strip = sw->getSwitchSprite();
    EXPECT_TRUE(strip->getTexture()->getContentSize().equals(CCSize(60, 30)));
    strip->setMaskTexture(texture(40, 20, [](int, int) { return Rgba{255, 255, 255, 255}; }));
    strip->needsLayout();
    EXPECT_TRUE(strip->getTexture()->getContentSize().equals(CCSize(40, 20)));
}

TEST_F(SwitchTest, DisabledSwitchIsDimmedAndKeepsItsState)
{
    const CCControlState before = sw->getState();
    sw->setEnabled(false);
    EXPECT_EQ(128, sw->getSwitchSprite()->getOpacity());
    EXPECT_EQ(before, sw->getState());
    // A tap that would toggle an enabled switch.
    CCTouch* t = finger(240, 160);
    send(Began, t);
    send(Ended, t);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(0, changes());
}

}  // namespace
