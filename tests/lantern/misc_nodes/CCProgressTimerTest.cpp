/*
 * Checks the vertices a progress timer builds from its sprite, and finally the pixels they draw.
 * Type, midpoint, change rate and direction choose the shape, and a changed percentage builds it;
 * switching the type discards the array until the percentage changes again. Expected shapes are
 * given as alpha points, fractions of the sprite from (0, 0) at the bottom left to (1, 1) at the
 * top right.
 */
#include <functional>
#include <string>
#include <vector>

#include "MiscNodesFixture.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTexture2D.h"

using namespace lantern;
using namespace lantern::test;

namespace {

/** Reads the timer's vertex array. */
class TimerProbe : public CCProgressTimer
{
public:
    static TimerProbe* create(CCSprite* sprite)
    {
        TimerProbe* t = new TimerProbe();
        EXPECT_TRUE(t->initWithSprite(sprite));
        t->autorelease();
        return t;
    }
    int count() const { return m_nVertexDataCount; }
    // Null as long as no shape has been built, so callers have to check it or the count before
    // indexing.
    const ccColorTexVertex2F* vertices() const { return m_pVertexData; }
};

CCTexture2D* solidTexture(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> texels;
    for (int i = 0; i < w * h; ++i) texels.insert(texels.end(), {r, g, b, 255});
    CCTexture2D* texture = new CCTexture2D();
    EXPECT_TRUE(texture->initWithData(texels.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize(w, h)));
    texture->autorelease();
    return texture;
}

class ProgressTimerTest : public DrawTest
{
protected:
    /** A timer over a 10 × 20 sprite: alpha point (x, y) sits at (10x, 20y). */
    TimerProbe* timer() { return TimerProbe::create(CCSprite::createWithTexture(solidTexture(10, 20, 255, 0, 0))); }

    static void expectShape(const TimerProbe* t, const std::vector<CCPoint>& alphaPoints)
    {
        // A wrong count ends the helper here, before the loop could read past the timer's array.
        // The caller carries on, so the remaining cases are still checked.
        ASSERT_EQ(t->count(), static_cast<int>(alphaPoints.size()));
        ASSERT_NE(t->vertices(), nullptr);
        for (size_t i = 0; i < alphaPoints.size(); ++i) {
            EXPECT_NEAR(t->vertices()[i].vertices.x, 10 * alphaPoints[i].x, 1e-4) << "vertex " << i;
            EXPECT_NEAR(t->vertices()[i].vertices.y, 20 * alphaPoints[i].y, 1e-4) << "vertex " << i;
        }
    }
};

TEST_F(ProgressTimerTest, VertexArraysOfRadialAndBarShapes)
{
    struct Case
    {
        const char* what;
        std::function<void(TimerProbe*)> setUp;
        std::vector<CCPoint> shape;
    };
    // Radial shapes list the midpoint, the start at the top middle, the corners passed clockwise
    // and the point where the sweep ends. At 25 % the sweep has turned 90 degrees, past corner (1,
    // 1) to (1, 0.5), which is (10, 10) on the 10 x 20 sprite.
    const CCPoint mid(0.5f, 0.5f), topMid(0.5f, 1);
    auto bar = [](CCPoint midpoint, CCPoint rate, float percent, bool reverse) {
        // Captures by value because the returned function runs after bar has returned. The
        // percentage comes last, so the shape is built with the other settings in place.
        return [=](TimerProbe* t) {
            t->setType(kCCProgressTimerTypeBar);
            t->setMidpoint(midpoint);
            t->setBarChangeRate(rate);
            t->setReverseProgress(reverse);
            t->setPercentage(percent);
        };
    };
    // Bars list top and bottom points from left to right. At rate (1, 0) and 50 % the window is
    // half as wide as the sprite and full height. Around midpoint 0.5 it spans 0.25 to 0.75, and a
    // reversed bar keeps the strips outside it. At 100 % around midpoint 0.25 it would span -0.25
    // to 0.75, so it is moved to 0 to 1.
    const Case cases[] = {
        {"radial 25 %", [](TimerProbe* t) { t->setPercentage(25); }, {mid, topMid, {1, 1}, {1, 0.5f}}},
        {"radial 100 %", [](TimerProbe* t) { t->setPercentage(100); },
         {mid, topMid, {1, 1}, {1, 0}, {0, 0}, {0, 1}, topMid}},
        {"radial back to 0 %", [](TimerProbe* t) { t->setPercentage(100); t->setPercentage(0); },
         {mid, topMid, topMid}},
        {"radial 75 %, past the bottom-left corner", [](TimerProbe* t) { t->setPercentage(75); },
         {mid, topMid, {1, 1}, {1, 0}, {0, 0}, {0, 0.5f}}},
        {"radial reverse 25 %", [](TimerProbe* t) { t->setReverseProgress(true); t->setPercentage(25); },
         {mid, topMid, {0, 1}, {0, 0.5f}}},
        {"radial clamps above 100", [](TimerProbe* t) { t->setPercentage(250); },
         {mid, topMid, {1, 1}, {1, 0}, {0, 0}, {0, 1}, topMid}},
        {"bar growing right from the left edge", bar({0, 0.5f}, {1, 0}, 50, false),
         {{0, 1}, {0, 0}, {0.5f, 1}, {0.5f, 0}}},
        {"bar growing left from the right edge", bar({1, 0.5f}, {1, 0}, 50, false),
         {{0.5f, 1}, {0.5f, 0}, {1, 1}, {1, 0}}},
        {"bar window slides back into the square", bar({0.25f, 0.5f}, {1, 1}, 100, false),
         {{0, 1}, {0, 0}, {1, 1}, {1, 0}}},
        {"reverse bar: the two strips outside the window", bar({0.5f, 0.5f}, {1, 0}, 50, true),
         {{0, 1}, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.75f, 1}, {0.75f, 0}, {1, 1}, {1, 0}}},
        {"reverse bar at 100 %: zero-width strips", bar({0.5f, 0.5f}, {1, 1}, 100, true),
         {{0, 1}, {0, 0}, {0, 1}, {0, 0}, {1, 1}, {1, 0}, {1, 1}, {1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new timer for each case starts at 0 %, so the percentage set by the case is a change
        // and builds the vertices.
        TimerProbe* t = timer();
        c.setUp(t);
        expectShape(t, c.shape);
    }
}

TEST_F(ProgressTimerTest, VerticesExistOnlyAfterAChangedPercentage)
{
    TimerProbe* t = timer();
    EXPECT_EQ(t->vertices(), nullptr);
    t->setPercentage(0);  // unchanged
    EXPECT_EQ(t->vertices(), nullptr);
    t->setPercentage(40);
    EXPECT_NE(t->vertices(), nullptr);
    t->setType(kCCProgressTimerTypeRadial);  // same type
    EXPECT_NE(t->vertices(), nullptr);
    // Radial and bar arrays differ in layout, so the old one is dropped. Nothing replaces it until
    // the percentage moves from 40 to 60.
    t->setType(kCCProgressTimerTypeBar);
    EXPECT_EQ(t->vertices(), nullptr);
    t->setPercentage(60);
    EXPECT_EQ(t->count(), 4);
    t->draw();
}

TEST_F(ProgressTimerTest, SwitchingTheBarDirectionRebuildsForTheNewShape)
{
    TimerProbe* t = timer();
    t->setType(kCCProgressTimerTypeBar);
    t->setMidpoint(CCPoint(0.5f, 0.5f));
    t->setBarChangeRate(CCPoint(1, 0));
    t->setPercentage(50);
    ASSERT_EQ(t->count(), 4);

    // The reversed bar needs eight vertices where the plain one has four. The array must therefore
    // be rebuilt at once, although the percentage stays at 50.
    t->setReverseDirection(true);
    expectShape(t, {{0, 1}, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.75f, 1}, {0.75f, 0}, {1, 1}, {1, 0}});
    t->setPercentage(60);
    // At 60 % the window spans 0.2 to 0.8. Vertex 2 is the upper right corner of the left strip,
    // so its x is 10 * 0.2 = 2.
    EXPECT_NEAR(t->vertices()[2].vertices.x, 10 * 0.2f, 1e-4);
    t->draw();

    t->setReverseDirection(false);
    expectShape(t, {{0.2f, 1}, {0.2f, 0}, {0.8f, 1}, {0.8f, 0}});
}

TEST_F(ProgressTimerTest, WithoutASpriteTheTimerIsEmpty)
{
    TimerProbe* t = timer();
    t->setPercentage(50);
    t->setSprite(nullptr);
    EXPECT_EQ(t->vertices(), nullptr);
    EXPECT_EQ(t->getContentSize().width, 0);
    // The percentage does change here, but without a sprite there is nothing to build from and the
    // array stays null. Colour and opacity are still remembered by the timer.
    t->setPercentage(70);
    t->setColor(ccc3(1, 2, 3));
    t->setOpacity(9);
    EXPECT_EQ(t->getColor().g, 2);
    EXPECT_EQ(t->getOpacity(), 9);
    EXPECT_EQ(t->vertices(), nullptr);
    t->draw();
}

TEST_F(ProgressTimerTest, ColourAndOpacityRecolourEveryVertex)
{
    TimerProbe* t = timer();
    t->setPercentage(100);
    t->setColor(ccc3(10, 20, 30));
    t->setOpacity(128);
    EXPECT_EQ(t->getColor().b, 30);
    EXPECT_EQ(t->getOpacity(), 128);
    // Red, green and blue are compared with the sprite's own quad and not with 10, 20, 30, so the
    // check holds whether or not the opacity is multiplied into them.
    const ccColor4B expected = t->getSprite()->getQuad().tl.colors;
    for (int i = 0; i < t->count(); ++i) {
        const ccColor4B c = t->vertices()[i].colors;
        EXPECT_TRUE(c.r == expected.r && c.g == expected.g && c.b == expected.b && c.a == 128) << i;
    }
}

TEST_F(ProgressTimerTest, RadialQuarterShowsTheTopRightOfTheSprite)
{
    CCProgressTimer* t = CCProgressTimer::create(CCSprite::createWithTexture(solidTexture(64, 64, 255, 0, 0)));
    // The sprite is as large as the surface and centred on it. A quarter turn clockwise from the
    // top covers x and y above 32, so the three pixels in the other quarters stay background.
    t->setPosition(32, 32);
    t->setPercentage(25);
    t->visit();
    expectPixels({{48, 48}, {40, 60}, {60, 40}}, kRed, {{16, 48}, {16, 16}, {48, 16}});
}

}  // namespace
