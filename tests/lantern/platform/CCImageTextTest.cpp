/*
 * Renders short strings through CCImage::initWithStringShadowStroke and checks the bitmap that
 * comes back: its size, where its visible pixels lie, and which requests are refused. For
 * free-running and wrapped text the expected size is worked out from HostTextRenderer::measure, by
 * way of measuredWidth and lineHeight, so it follows the metrics of the font in use. inkOf reduces
 * a bitmap to the box around its non-transparent pixels, which the placement, wrapping, CJK,
 * stroke and shadow tests compare. Each test builds its own images, and the fixture purges the
 * autorelease pools afterwards.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCImage.h"
#include "platform/linux/HostTextRenderer.h"
#include "support/TestHelpers.h"
#include "support/ScopedLogLevel.h"

using namespace lantern;

namespace {

// Both edges belong to the box, hence the + 1: a single pixel at x = 7 has left = right = 7 and
// width 1. A box without ink also computes to width 1 from its two -1 edges, so empty() is the way
// to tell that nothing was drawn.
struct InkBox
{
    int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when empty
    bool empty() const { return left < 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Rows are scanned from top to bottom, so the first inked row fixes top and each later one
// overwrites bottom. Columns need min and max, because a later row can reach further to either
// side.
InkBox inkOf(CCImage& image)
{
    InkBox box;
    const unsigned char* p = image.getData();
    for (int y = 0; y < image.getHeight(); y++)
    {
        for (int x = 0; x < image.getWidth(); x++)
        {
            // Alpha is the fourth byte of a 4-byte pixel. Any value above 0 counts, so faint
            // antialiased edges belong to the ink. The cast carries the index arithmetic out in
            // size_t instead of int.
            if (p[(static_cast<size_t>(y) * image.getWidth() + x) * 4 + 3] > 0)
            {
                box.left = box.left < 0 ? x : std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = box.top < 0 ? y : box.top;
                box.bottom = y;
            }
        }
    }
    return box;
}

// Uses EXPECT_TRUE because the ASSERT macros return from the function without a value and cannot
// be used in one that returns int. A failed measure marks the test as failed but lets it run on.
int measuredWidth(const char* text, int size)
{
    int w = 0, h = 0;
    EXPECT_TRUE(host::HostTextRenderer::shared().measure(text, "DejaVu Sans", size, 0, &w, &h));
    return w;
}

// A single "x" stands in for any one-line text, so tests can multiply the result by the number of
// lines they expect.
int lineHeight(int size)
{
    int w = 0, h = 0;
    EXPECT_TRUE(host::HostTextRenderer::shared().measure("x", "DejaVu Sans", size, 0, &w, &h));
    return h;
}

class CCImageTextTest : public ::testing::Test
{
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->purgePoolManager(); }
};

// The empty string is among the inputs: it must succeed and give a bitmap of the usual size rule,
// just without ink.
TEST_F(CCImageTextTest, UnconstrainedTextGetsAnEvenBitmapTwoPointsOrLessLargerThanItsMeasure)
{
    const char* texts[] = {"Hello", "Hello, world 12345", "i", ""};
    for (const char* text : texts)
    {
        CCImage image;
        ASSERT_TRUE(image.initWithStringShadowStroke(text, 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 20)) << text;
        int w = measuredWidth(text, 20);
        // Integer halving drops an odd point before 2 is added: a measure of 44 gives 46, and 45
        // gives 46 too. The bitmap is therefore always even and 1 or 2 larger than the measure.
        EXPECT_EQ(image.getWidth(), 2 * (w / 2) + 2) << text;
        EXPECT_EQ(image.getHeight(), 2 * (lineHeight(20) / 2) + 2) << text;
        EXPECT_TRUE(image.hasAlpha());
        EXPECT_TRUE(image.isPremultipliedAlpha());
        EXPECT_EQ(image.getBitsPerComponent(), 8);
        EXPECT_EQ(inkOf(image).empty(), std::string(text).empty()) << text;
    }
}

TEST_F(CCImageTextTest, AlignmentPlacesTheInkInTheBox)
{
    struct Case
    {
        CCImage::ETextAlign align;
        int column;  // -1 left, 0 centre, 1 right
        int row;     // -1 top, 0 centre, 1 bottom
    } cases[] = {
        {CCImage::kAlignTopLeft, -1, -1},   {CCImage::kAlignTop, 0, -1},    {CCImage::kAlignTopRight, 1, -1},
        {CCImage::kAlignLeft, -1, 0},       {CCImage::kAlignCenter, 0, 0},  {CCImage::kAlignRight, 1, 0},
        {CCImage::kAlignBottomLeft, -1, 1}, {CCImage::kAlignBottom, 0, 1}, {CCImage::kAlignBottomRight, 1, 1},
    };
    for (const Case& c : cases)
    {
        CCImage image;
        ASSERT_TRUE(image.initWithStringShadowStroke("Ab", 200, 100, c.align, "DejaVu Sans", 16));
        // The even-size rule applies to a given box as well: 2 * (200 / 2) + 2 = 202 and 2 * (100
        // / 2) + 2 = 102.
        EXPECT_EQ(image.getWidth(), 202);
        EXPECT_EQ(image.getHeight(), 102);
        InkBox ink = inkOf(image);
        ASSERT_FALSE(ink.empty());
        // Centres are compared with half the requested box, 100 and 50. The tolerances leave room
        // for the margin in the bitmap and for the glyphs' own side bearings and unequal space
        // above and below.
        int cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
        if (c.column < 0)
        {
            EXPECT_LT(ink.left, 5) << std::hex << c.align;
        }
        if (c.column == 0)
        {
            EXPECT_NEAR(cx, 100, 4) << std::hex << c.align;
        }
        if (c.column > 0)
        {
            // The last column is 201 and the last row 101, so right-aligned ink must end within
            // about ten columns of the edge and bottom-aligned ink within about fifteen rows,
            // where the descent of the line needs space.
            EXPECT_GT(ink.right, 190) << std::hex << c.align;
        }
        if (c.row < 0)
        {
            EXPECT_LT(ink.top, 8) << std::hex << c.align;
        }
        if (c.row == 0)
        {
            EXPECT_NEAR(cy, 50, 6) << std::hex << c.align;
        }
        if (c.row > 0)
        {
            EXPECT_GT(ink.bottom, 85) << std::hex << c.align;
        }
    }
}

TEST_F(CCImageTextTest, WrapsAtTheBoxWidthAndAtNewlines)
{
    CCImage one, wrapped, broken;
    ASSERT_TRUE(one.initWithStringShadowStroke("alpha beta gamma", 0, 0, CCImage::kAlignTopLeft, "DejaVu Sans", 16));
    ASSERT_TRUE(
        wrapped.initWithStringShadowStroke("alpha beta gamma", 70, 0, CCImage::kAlignTopLeft, "DejaVu Sans", 16));
    ASSERT_TRUE(broken.initWithStringShadowStroke("a\n\nb", 0, 0, CCImage::kAlignTopLeft, "DejaVu Sans", 16));
    int line = lineHeight(16);
    EXPECT_EQ(one.getHeight(), 2 * (line / 2) + 2);
    // At 70 wide each of the three words takes its own line. The product is taken before the
    // halving: with a line height of 19, 3 * 19 / 2 = 28 and the bitmap is 58 high.
    EXPECT_EQ(wrapped.getHeight(), 2 * (3 * line / 2) + 2);
    EXPECT_LE(inkOf(wrapped).right, 70);
    // The empty line between the two newlines takes a full line height, so "a", nothing and "b"
    // make three lines.
    EXPECT_EQ(broken.getHeight(), 2 * (3 * line / 2) + 2);
    // A word wider than the box is broken, never lost.
    CCImage longWord;
    ASSERT_TRUE(longWord.initWithStringShadowStroke("abcdefghijklmnop", 30, 0, CCImage::kAlignTopLeft,
                                                    "DejaVu Sans", 16));
    // Three lines are enough to pass, since the size rule adds 1 or 2 to 3 * line; two lines would
    // fall short.
    EXPECT_GT(longWord.getHeight(), 3 * line);
}

TEST_F(CCImageTextTest, CJKTextRendersGlyphsFromTheCollection)
{
    std::string path;
    int index = -1;
    ASSERT_TRUE(host::HostTextRenderer::shared().resolveFont(host::HostTextRenderer::kCJKFamily, &path, &index));
    // A .ttc file holds several faces, which is why resolveFont reports an index along with the
    // path.
    EXPECT_NE(path.find(".ttc"), std::string::npos);
    CCImage image;
    ASSERT_TRUE(image.initWithStringShadowStroke("你好世界", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 24));
    InkBox ink = inkOf(image);
    ASSERT_FALSE(ink.empty());
    // Four glyphs at size 24 would fill about 96 pixels; three quarters of that, 72, allows for
    // the blank space around them.
    EXPECT_GT(ink.width(), 4 * 24 * 3 / 4);
    EXPECT_GT(ink.height(), 24 / 2);
}

TEST_F(CCImageTextTest, StrokeAndShadowWidenTheInkAndTheBitmap)
{
    CCImage plain, stroked, shadowed;
    ASSERT_TRUE(plain.initWithStringShadowStroke("Wide", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 24));
    ASSERT_TRUE(stroked.initWithStringShadowStroke("Wide", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 24, 1, 1, 1,
                                                   false, 0, 0, 0, 0, true, 1, 0, 0, 3));
    ASSERT_TRUE(shadowed.initWithStringShadowStroke("Wide", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 24, 1, 1, 1,
                                                    true, 5, -4, 1, 2));
    // A stroke of size 3 adds 3 in each direction. The shadow offset (5, -4) adds the magnitude of
    // each part, 5 to the width and 4 to the height, so a negative offset enlarges the bitmap too.
    EXPECT_EQ(stroked.getWidth(), plain.getWidth() + 3);
    EXPECT_EQ(stroked.getHeight(), plain.getHeight() + 3);
    EXPECT_EQ(shadowed.getWidth(), plain.getWidth() + 5);
    EXPECT_EQ(shadowed.getHeight(), plain.getHeight() + 4);
    InkBox p = inkOf(plain), s = inkOf(stroked), d = inkOf(shadowed);
    EXPECT_GT(s.width(), p.width());
    EXPECT_GT(s.height(), p.height());
    // The ink bounds stay a little below the full offsets of 5 and 4, as the faint edge of the
    // shadow need not reach the last pixel.
    EXPECT_GT(d.width(), p.width() + 3);
    EXPECT_GT(d.height(), p.height() + 2);
    // The stroke colour shows at the edge of the ink.
    bool red = false;
    const unsigned char* px = stroked.getData();
    for (size_t i = 0; i < static_cast<size_t>(stroked.getWidth()) * stroked.getHeight(); i++)
    {
        // The white fill has a high green value, so the green limit keeps it from passing as
        // stroke. The alpha limit leaves out thin edge pixels.
        red = red || (px[i * 4] > 200 && px[i * 4 + 1] < 40 && px[i * 4 + 3] > 200);
    }
    EXPECT_TRUE(red);
}

TEST_F(CCImageTextTest, UnknownFontsFallBackToTheDefaultWithOneLogLine)
{
    lantern::test::ScopedLogLevel debugLog;
    CCImage reference, fallback, again;
    ASSERT_TRUE(reference.initWithStringShadowStroke("Felt", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 18));
    // Capture starts after the reference is rendered, so only output from the two unknown names is
    // counted.
    test::StdoutCapture capture;
    ASSERT_TRUE(fallback.initWithStringShadowStroke("Felt", 0, 0, CCImage::kAlignCenter, "Marker Felt", 18));
    ASSERT_TRUE(again.initWithStringShadowStroke("Felt", 0, 0, CCImage::kAlignCenter, "fonts/Marker Felt.ttf", 18));
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);  // one per unknown name
    EXPECT_NE(lines[0].find("Marker Felt"), std::string::npos);
    // Equal widths for the same text show that both names ended up with the metrics of the
    // reference font.
    EXPECT_EQ(fallback.getWidth(), reference.getWidth());
    EXPECT_EQ(again.getWidth(), reference.getWidth());
}

TEST_F(CCImageTextTest, RefusesBadRequests)
{
    CCImage image;
    EXPECT_FALSE(image.initWithStringShadowStroke(nullptr, 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 12));
    EXPECT_FALSE(image.initWithStringShadowStroke("x", 0, 0, CCImage::kAlignCenter, nullptr, 12));
    EXPECT_FALSE(image.initWithStringShadowStroke("x", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 0));
    EXPECT_FALSE(image.initWithStringShadowStroke("x", 70000, 0, CCImage::kAlignCenter, "DejaVu Sans", 12));
    // By the even-size rule a height of 65535 would become 2 * 32767 + 2 = 65536, so this request
    // fails although 65535 itself fits in 16 bits.
    EXPECT_FALSE(image.initWithStringShadowStroke("x", 10, 65535, CCImage::kAlignCenter, "DejaVu Sans", 12));
    // These checks must come before the first accepted request below, which fills the same image.
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getWidth(), 0);
    // Offsets and stroke sizes from scripts: non-finite ones count as 0, huge ones are refused.
    const float nan = std::nanf(""), inf = INFINITY;
    EXPECT_TRUE(image.initWithStringShadowStroke("x", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 12, 1, 1, 1, true,
                                                 nan, nan, 1, nan, true, 1, 1, 1, nan));
    // The infinite offset alone would count as 0; the finite 1e30 is what gets the request
    // refused.
    EXPECT_FALSE(image.initWithStringShadowStroke("x", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 12, 1, 1, 1, true,
                                                  1e30f, -inf, 1, 0));
    EXPECT_FALSE(image.initWithStringShadowStroke("x", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 12, 1, 1, 1, false,
                                                  0, 0, 0, 0, true, 1, 1, 1, 1e30f));
    EXPECT_TRUE(image.initWithStringShadowStroke("x", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 12, 1, 1, 1, true,
                                                 inf, -inf, 1, inf, true, 1, 1, 1, inf));
    // Malformed UTF-8 renders replacement glyphs and reads nothing past the end.
    EXPECT_TRUE(image.initWithStringShadowStroke("\xE4\xBD", 0, 0, CCImage::kAlignCenter, "DejaVu Sans", 12));
}

}  // namespace
