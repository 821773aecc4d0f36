/*
 * Checks how a slider turns percents and touch positions into each other, and what that does to
 * its ball and progress bar. ProbeSlider opens up the protected renderers, and bar() gives a
 * slider 200 wide whose local x runs from -100 to 100, so percent p puts the ball at 2p - 100.
 * Touch tests host the slider in the running scene first and then send phases of one touch, while
 * PercentListener notes the percent seen at each event.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "extensions/Studio/GUI/UIWidgets/UISlider.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

/** Records the slider's percent at each event. */
class PercentListener : public CCObject
{
public:
    // Reads the percent from the sender during the event, so a slider that raised the event before
    // storing its new percent would be caught here.
    void onPercent(CCObject* sender, SliderEventType type)
    {
        EXPECT_EQ(SLIDER_PERCENTCHANGED, type);
        percents.push_back(static_cast<Slider*>(sender)->getPercent());
    }
    std::vector<int> percents;
};

/** A slider whose percent-from-position helper a test can call. */
class ProbeSlider : public Slider
{
public:
    static ProbeSlider* create()
    {
        return ccCreateIfInit<ProbeSlider>([](ProbeSlider* s) { return s->init(); });
    }
    using Slider::getPercentWithBallPos;
    CCNode* ball() { return _slidBallRenderer; }
    CCNode* progress() { return _progressBarRenderer; }
    // Gives one digit for each ball image in the order normal, pressed, disabled: "010" means that
    // only the pressed one is visible.
    std::string balls()
    {
        std::string out;
        for (CCNode* b : {(CCNode*)_slidBallNormalRenderer, (CCNode*)_slidBallPressedRenderer,
                          (CCNode*)_slidBallDisabledRenderer})
            out += b->isVisible() ? "1" : "0";
        return out;
    }
};

class SliderTest : public ImageWidgetFixture
{
protected:
    /** A 200-wide slider of "bar.png" with a "bar.png" progress image. */
    ProbeSlider* bar()
    {
        ProbeSlider* s = ProbeSlider::create();
        s->loadBarTexture("bar.png");
        s->loadProgressBarTexture("bar.png");
        s->loadSlidBallTextures("small.png", "big.png", "box.png", UI_TEX_TYPE_PLIST);
        s->loadSlidBallTextureDisabled("box.png");
        return s;
    }
    // A plain progress bar is shortened by cutting its texture rectangle, not by scaling, so its
    // shown length is read from there.
    static float cutWidth(CCNode* n) { return sprite(n)->getTextureRect().size.width; }
};

TEST_F(SliderTest, PercentIsClampedAndMovesBallAndProgress)
{
    ProbeSlider* s = bar();
    EXPECT_EQ("(200, 20)", str(s->getSize()));
    struct Case
    {
        int set, percent;
        float ballX, progressWidth;
    };
    // For 25 the ball is at -100 + 50 = -50 and the progress is 200 * 0.25 = 50 wide; 150 and -5
    // are held at 100 and 0. The row for 50 comes last because the checks after the loop expect
    // that percent.
    const Case cases[] = {{25, 25, -50, 50}, {150, 100, 100, 200}, {-5, 0, -100, 0}, {50, 50, 0, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.set);
        s->setPercent(c.set);
        EXPECT_EQ(c.percent, s->getPercent());
        EXPECT_EQ(c.ballX, s->ball()->getPositionX());
        EXPECT_EQ(c.progressWidth, cutWidth(s->progress()));
        // The progress bar stays fixed at the bar's left end and grows from there to the right.
        EXPECT_EQ("(-100, 0)", str(s->progress()->getPosition()));
    }

    s->loadBarTexture("");
    EXPECT_EQ(50, s->getPercent());
    EXPECT_EQ("(200, 20)", str(s->getSize()));
}

// A script reaches the ball's node through the slider's children and may empty it: the slider
// keeps its ball images, which its later calls still read.
TEST_F(SliderTest, AnEmptiedBallNodeLeavesTheBallImagesToTheSlider)
{
    ProbeSlider* s = bar();
    // Popping the pool below gives up the reference that create() left to it; without this one the
    // slider would go too.
    s->retain();
    s->ball()->removeAllChildren();
    // Carries out the pending releases, so the ball images live on only if the slider holds them
    // itself.
    CCPoolManager::sharedPoolManager()->pop();
    s->loadSlidBallTextures("small.png", "big.png", "box.png", UI_TEX_TYPE_PLIST);
    s->setPercent(25);
    EXPECT_EQ("100", s->balls());
    // Loading textures again does not put the images back into the emptied node.
    EXPECT_EQ(0u, s->ball()->getChildrenCount());
    s->release();
}

TEST_F(SliderTest, TouchSetsThePercentFromItsPosition)
{
    PercentListener percents;
    // Centred on (240, 160): the bar runs from x 140 to 340.
    ProbeSlider* s = host(bar(), 240, 160);
    s->addEventListenerSlider(&percents, sliderpercentchangedselector(PercentListener::onPercent));
    listener.listen(s);
    frame();

    struct Step
    {
        TouchPhase phase;
        float x;
        int percent;
        float ballX;
        const char* balls;  // normal, pressed, disabled shown
    };
    // The percent is (x - 140) / 2 with the fraction cut off, and the ball is placed from that
    // whole number: x 241 gives 50.5, so 50, and the ball at 0 rather than 1. In the same way 291
    // gives 75 and the ball at 50.
    const Step steps[] = {
        {TouchBegan, 140.6f, 0, -100, "010"},  // 0.3 % truncated
        {TouchMoved, 241, 50, 0, "010"},
        {TouchMoved, 500, 100, 100, "010"},  // beyond the end: the ball stays on the bar
        {TouchMoved, 10, 0, -100, "010"},
        {TouchMoved, 291, 75, 50, "010"},
        {TouchEnded, 291, 75, 50, "100"},
    };
    CCTouch* t = finger(steps[0].x, 160);
    std::vector<int> expected;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.x);
        move(t, step.x, 160);
        touch(step.phase, t);
        EXPECT_EQ(step.percent, s->getPercent());
        EXPECT_EQ(step.ballX, s->ball()->getPositionX());
        EXPECT_EQ(step.balls, s->balls());
        // The press and each move raise a percent event, the release does not. It comes at the
        // last move's position, so the percent stays at 75.
        if (step.phase != TouchEnded)
            expected.push_back(step.percent);
    }
    EXPECT_EQ(expected, percents.percents);
    // Moves go to the slider alone, not to its touch listener.
    EXPECT_EQ((Log{"default:began", "default:ended"}), take());

    // Outside the slider: no claim, no percent event.
    CCTouch* outside = finger(240, 200);
    touch(TouchBegan, outside);
    touch(TouchEnded, outside);
    EXPECT_EQ(expected, percents.percents);
    EXPECT_EQ(75, s->getPercent());
}

// Goes through the inputs where a division by zero or a cast to int could go wrong: no bar, a
// progress image without a size, and touches at huge, infinite or undefined positions.
TEST_F(SliderTest, DegenerateBarsGiveFinitePercents)
{
    ProbeSlider* s = ProbeSlider::create();
    // No bar length yet: every position reads as 0 percent.
    for (float x : {0.0f, 5.0f, -5.0f})
        EXPECT_EQ(0.0f, s->getPercentWithBallPos(x));

    // A progress image without a picture keeps scale 1 while the size is ignored.
    s->loadBarTexture("bar.png");
    EXPECT_EQ("(1, 1)", scale(s->progress()));
    // Fitting an image of width 0 to the bar would divide by that width and give an infinite
    // scale.
    EXPECT_TRUE(std::isfinite(s->progress()->getScaleX()));

    // Far and non-finite touch positions are clamped, never cast out of range.
    host(s, 240, 160);
    frame();
    CCTouch* t = finger(240, 160);
    touch(TouchBegan, t);
    struct Far
    {
        float x;
        int percent;  // -1: any percent within 0..100
    };
    // For the far but moderate values the end of the bar is required. For the others the exact
    // percent is left open, and only the range and a finite ball position count.
    const Far far[] = {{1e6f, 100}, {-1e6f, 0}, {1e30f, -1}, {std::numeric_limits<float>::infinity(), -1},
                       {std::numeric_limits<float>::quiet_NaN(), -1}};
    for (const Far& f : far)
    {
        SCOPED_TRACE(f.x);
        move(t, f.x, 160);
        touch(TouchMoved, t);
        if (f.percent >= 0)
        {
            EXPECT_EQ(f.percent, s->getPercent());
        }
        EXPECT_GE(s->getPercent(), 0);
        EXPECT_LE(s->getPercent(), 100);
        EXPECT_TRUE(std::isfinite(s->ball()->getPositionX()));
    }
    touch(TouchEnded, t);
}

// Switching to nine-part images makes the slider use its set size, and switching back restores
// both the image size and the earlier setting for ignoring it.
TEST_F(SliderTest, Scale9StretchesBarAndProgressAndRestoresIgnoring)
{
    ProbeSlider* s = bar();
    // Leaves a border of 4 points on every side of the 200 x 20 image.
    s->setCapInsets(CCRect(4, 4, 192, 12));
    s->setSize(CCSize(300, 30));
    s->setPercent(0);
    s->setScale9Enabled(true);
    // Fetched only after the switch, because the plain sprite is replaced by a nine-part one.
    CCNode* barRenderer = s->getVirtualRenderer();
    ASSERT_TRUE(isNine(barRenderer));
    ASSERT_TRUE(isNine(s->progress()));
    EXPECT_FALSE(s->isIgnoreContentAdaptWithSize());
    EXPECT_EQ("(300, 30)", size(barRenderer));
    // At 0 percent the nine-part progress has no width. At 50 it is resized to half of 300, where
    // a plain one would have its texture cut.
    EXPECT_EQ(0.0f, s->progress()->getContentSize().width);
    EXPECT_TRUE(static_cast<extension::CCScale9Sprite*>(barRenderer)->getCapInsets().equals(CCRect(4, 4, 192, 12)));
    s->setPercent(50);
    EXPECT_EQ("(150, 30)", size(s->progress()));
    EXPECT_EQ(0.0f, s->ball()->getPositionX());
    // Has no effect while nine-part images are on, as their size comes from the widget.
    s->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(s->isIgnoreContentAdaptWithSize());

    s->setScale9Enabled(false);
    EXPECT_TRUE(s->isIgnoreContentAdaptWithSize());
    EXPECT_EQ("(200, 20)", str(s->getSize()));
    // Back to cutting: the percent is still 50, so half of the 200-wide image shows.
    EXPECT_EQ(100.0f, cutWidth(s->progress()));

    Slider* copy = static_cast<Slider*>(s->clone());
    EXPECT_EQ(50, copy->getPercent());
    EXPECT_EQ("(200, 20)", str(copy->getContentSize()));
    EXPECT_EQ("Slider", copy->getDescription());
}

}  // namespace
