/*
 * Checks how a loading bar turns its percent into a visible part of one picture: a plain sprite
 * gets a narrower texture rectangle, a nine-patch gets a smaller preferred width. Each test builds
 * its own bar, sets picture, size, direction and percent in varying order, then reads the
 * renderer's rectangle, scale, anchor and position as text. The expected numbers for bar.png rest
 * on that picture being 200 by 20. One test draws a frame and reads pixels back; the others need
 * no frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/GUI/UIWidgets/UILoadingBar.h"
#include "tests/extensions/Studio/GUI/UIWidgets/ImageWidgetFixture.h"

using namespace lantern;
using namespace lantern::ui;
using namespace lantern::test;

namespace {

class LoadingBarTest : public ImageWidgetFixture
{
protected:
    // Gives origin and size of the texture rectangle on show. Use it in plain mode only, since in
    // scale 9 mode the renderer is a CCScale9Sprite and not a sprite with one rectangle.
    static std::string cut(LoadingBar* bar)
    {
        const CCRect& r = sprite(bar->getVirtualRenderer())->getTextureRect();
        return str(r.origin) + " " + str(r.size);
    }
};

TEST_F(LoadingBarTest, PlainBarIsCutFromItsGrowingEdge)
{
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture("bar.png");
    CCNode* r = bar->getVirtualRenderer();
    EXPECT_EQ("(200, 20)", str(bar->getSize()));
    // The renderer hangs from the bar's left edge, half of 200 to the left of the centre, so a
    // narrower cut takes away from the right side alone.
    EXPECT_EQ("(-100, 0)", str(r->getPosition()));
    EXPECT_EQ("(0, 0.5)", str(r->getAnchorPoint()));
    EXPECT_EQ("(1, 1)", scale(r));

    struct Step
    {
        LoadingBarType direction;
        int percent;
        int shown;  // the percent the bar keeps
        const char* anchor;
        const char* position;
        bool flipped;
    };
    // The rows run on one bar and depend on their order: 101 and -1 are refused, so the 50 set by
    // the rows before them stays in force. The limits 0 and 100 are accepted.
    const Step steps[] = {
        {LoadingBarTypeLeft, 50, 50, "(0, 0.5)", "(-100, 0)", false},
        {LoadingBarTypeRight, 50, 50, "(1, 0.5)", "(100, 0)", true},
        {LoadingBarTypeRight, 101, 50, "(1, 0.5)", "(100, 0)", true},
        {LoadingBarTypeLeft, -1, 50, "(0, 0.5)", "(-100, 0)", false},
        {LoadingBarTypeLeft, 0, 0, "(0, 0.5)", "(-100, 0)", false},
        {LoadingBarTypeLeft, 100, 100, "(0, 0.5)", "(-100, 0)", false},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(std::to_string(s.direction) + " at " + std::to_string(s.percent));
        bar->setDirection(s.direction);
        bar->setPercent(s.percent);
        EXPECT_EQ(s.shown, bar->getPercent());
        // The picture is 200 wide, so each percent is worth 2 points and 50 gives 100. The
        // rectangle starts at 0 for both directions, because a right-hand bar is mirrored and
        // anchored at its right edge instead.
        EXPECT_EQ("(0, 0) " + str(2.0f * s.shown, 20), cut(bar));
        EXPECT_EQ(str(2.0f * s.shown, 20), size(r));
        EXPECT_EQ(s.anchor, str(r->getAnchorPoint()));
        EXPECT_EQ(s.position, str(r->getPosition()));
        EXPECT_EQ(s.flipped, sprite(r)->isFlipX());
    }
}

TEST_F(LoadingBarTest, SizedAndScale9BarsFollowTheWidgetWidth)
{
    LoadingBar* bar = LoadingBar::create();
    bar->ignoreContentAdaptWithSize(false);
    bar->setSize(CCSize(400, 40));
    bar->loadTexture("bar.png");
    bar->setPercent(25);
    CCNode* r = bar->getVirtualRenderer();
    // The scale is 400 / 200 and 40 / 20. It applies on top of the cut: 25 % of the picture is 50
    // points, which shows as 100, a quarter of the widget.
    EXPECT_EQ("(2, 2)", scale(r));
    EXPECT_EQ("(-200, 0)", str(r->getPosition()));
    EXPECT_EQ(100.0f, r->getContentSize().width * r->getScaleX());

    bar->ignoreContentAdaptWithSize(true);
    bar->setCapInsets(CCRect(5, 5, 190, 10));
    bar->setScale9Enabled(true);
    extension::CCScale9Sprite* nine = dynamic_cast<extension::CCScale9Sprite*>(bar->getVirtualRenderer());
    ASSERT_NE(nullptr, nine);
    // Scale 9 needs a size of its own, so turning it on clears the flag set just above and the 400
    // by 40 size counts again: 25 % of 400 is 100. Asking for the flag again while scale 9 is on
    // has no effect.
    EXPECT_FALSE(bar->isIgnoreContentAdaptWithSize());
    EXPECT_EQ("(100, 40)", str(nine->getPreferredSize()));
    EXPECT_TRUE(nine->getCapInsets().equals(CCRect(5, 5, 190, 10)));
    EXPECT_EQ("(-200, 0)", str(nine->getPosition()));
    bar->ignoreContentAdaptWithSize(true);
    EXPECT_FALSE(bar->isIgnoreContentAdaptWithSize());
    bar->setPercent(0);
    EXPECT_EQ("(0, 40)", str(nine->getPreferredSize()));

    bar->setScale9Enabled(false);
    // Leaving scale 9 brings back the flag's earlier value, and with it the picture's size. The 0
    // % set meanwhile carries over to the plain sprite.
    EXPECT_TRUE(bar->isIgnoreContentAdaptWithSize());
    EXPECT_EQ("(200, 20)", str(bar->getSize()));
    EXPECT_EQ("(0, 0) (0, 20)", cut(bar));
}

TEST_F(LoadingBarTest, PercentSurvivesLoadsAndWaitsForALength)
{
    // Set before there is a length: kept, and shown once a picture gives one.
    LoadingBar* bar = LoadingBar::create();
    bar->setPercent(50);
    EXPECT_EQ(50, bar->getPercent());
    bar->loadTexture("bar.png");
    EXPECT_EQ("(0, 0) (100, 20)", cut(bar));

    // A new picture shows the percent in force, not the whole picture.
    bar->setPercent(30);
    bar->loadTexture("wide.png");
    EXPECT_EQ(30, bar->getPercent());
    // The new picture is 100 by 40, so 30 % is 30 points.
    EXPECT_EQ("(0, 0) (30, 40)", cut(bar));

    // A sized bar whose width comes later.
    LoadingBar* later = LoadingBar::create();
    later->ignoreContentAdaptWithSize(false);
    later->loadTexture("bar.png");
    later->setPercent(40);
    later->setSize(CCSize(100, 10));
    // The cut is counted in picture points, 40 % of 200, while the scale of 100 / 200 brings the
    // visible width down to 40.
    EXPECT_EQ("(0, 0) (80, 20)", cut(later));
    EXPECT_EQ(40.0f, later->getVirtualRenderer()->getContentSize().width * later->getVirtualRenderer()->getScaleX());
}

TEST_F(LoadingBarTest, ClonesKeepPictureModeAndPercent)
{
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture("small.png", UI_TEX_TYPE_PLIST);
    bar->setDirection(LoadingBarTypeRight);
    bar->setPercent(60);
    LoadingBar* copy = static_cast<LoadingBar*>(bar->clone());
    EXPECT_EQ(60, copy->getPercent());
    EXPECT_EQ(LoadingBarTypeRight, copy->getDirection());
    // The picture is 20 wide: 60 % leaves 12, and the right edge lies at half the width, 10.
    EXPECT_EQ("(12, 20)", size(copy->getVirtualRenderer()));
    EXPECT_EQ("(10, 0)", str(copy->getVirtualRenderer()->getPosition()));
    EXPECT_EQ("LoadingBar", copy->getDescription());
}

TEST_F(LoadingBarTest, DrawsThePercentFromTheLeftEdge)
{
    // 30 % of a 200-wide red bar centred on (240, 160): red on x 140..200, nothing beyond.
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture("bar.png");
    bar->setPercent(30);
    bar->setPosition(CCPoint(240, 160));
    scene->addChild(bar);
    frame();
    const Rgba red{255, 0, 0, 255};
    // The four probes stand one or two pixels to either side of the edges at 140 and 200, which
    // keeps them clear of the edge pixels themselves.
    EXPECT_TRUE(HeadlessGL::pixel(141, 160).near(red)) << HeadlessGL::pixel(141, 160);
    EXPECT_TRUE(HeadlessGL::pixel(198, 160).near(red)) << HeadlessGL::pixel(198, 160);
    EXPECT_FALSE(HeadlessGL::pixel(202, 160).near(red)) << HeadlessGL::pixel(202, 160);
    EXPECT_FALSE(HeadlessGL::pixel(138, 160).near(red)) << HeadlessGL::pixel(138, 160);
}

}  // namespace
