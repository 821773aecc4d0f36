/*
 * Measures and draws text with the shared host renderer and checks widths, wrapping, boxes and
 * limits. Expected sizes are derived from measurements of short strings, so little depends on the
 * exact metrics of the font. render() copies the result into a Bitmap, whose pixels the tests
 * compare or search for ink. The label tests at the end send text through CCLabelTTF and check the
 * size the label takes on.
 */
#include "platform/linux/HostTextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCImage.h"
#include "support/DirectorFixture.h"
#include "support/TestHelpers.h"
#include "tests/lantern/support/Utf8Cases.h"

using namespace lantern;
using namespace lantern::test;

namespace {

const char* const kFont = "DejaVu Sans";

host::HostTextRenderer& renderer() { return host::HostTextRenderer::shared(); }

// A failed measurement is recorded but does not stop the test, so callers go on with whatever
// width was stored, 0 at the start.
int widthOf(const std::string& text, int constraint = 0, int size = 16)
{
    int w = 0, h = 0;
    EXPECT_TRUE(renderer().measure(text.c_str(), kFont, size, constraint, &w, &h)) << text;
    return w;
}

int lineHeight(int size = 16)
{
    int w = 0, h = 0;
    EXPECT_TRUE(renderer().measure("x", kFont, size, 0, &w, &h));
    return h;
}

// A copy of a drawn bitmap that outlives the renderer's buffer. It holds four bytes per pixel, row
// by row from the top; when ok is false it stays 0 x 0 without pixels.
struct Bitmap
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool ok = false;
    // Has no bounds check. In a bitmap 10 wide, pixel (3, 2) has its alpha at (2 * 10 + 3) * 4 + 3
    // = 95.
    unsigned char alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    /** The lowest row with ink, -1 for none. */
    int inkBottom() const
    {
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                if (alpha(x, y))
                    return y;
        return -1;
    }
    /** The pixels of columns [from, from + count). */
    std::vector<unsigned char> columns(int from, int count) const
    {
        // from + count must not exceed the width, or a row would run into the next one.
        std::vector<unsigned char> out;
        for (int y = 0; y < height; ++y)
            out.insert(out.end(), rgba.begin() + (static_cast<size_t>(y) * width + from) * 4,
                       rgba.begin() + (static_cast<size_t>(y) * width + from + count) * 4);
        return out;
    }
};

Bitmap render(const std::string& text, int boxWidth = 0, int boxHeight = 0, int align = 0x13, int size = 16)
{
    host::HostImageBuffer buffer;
    Bitmap b;
    b.ok = renderer().render(text.c_str(), boxWidth, boxHeight, align, kFont, size, host::HostTextStyle(), &buffer);
    if (b.ok)
    {
        b.width = static_cast<int>(buffer.width);
        b.height = static_cast<int>(buffer.height);
        b.rgba.assign(buffer.pixels, buffer.pixels + static_cast<size_t>(b.width) * b.height * 4);
    }
    return b;
}

// Every third word is the longer one: words(4) gives "longer word word longer".
std::string words(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + std::string(i % 3 ? "word" : "longer");
    return text;
}

class HostTextRendererTest : public ::testing::Test
{
protected:
    void TearDown() override { CCPoolManager::sharedPoolManager()->purgePoolManager(); }
};

TEST_F(HostTextRendererTest, ALineIsAsWideAsItsTextTrailingSpacesIncluded)
{
    // The width of a space is taken as a difference, because only the whole string is measured.
    const int a = widthOf("a"), space = widthOf("a ") - a;
    EXPECT_GT(space, 0);
    EXPECT_EQ(widthOf("a "), widthOf(" a"));
    EXPECT_EQ(widthOf("a  "), a + 2 * space);
    EXPECT_EQ(widthOf("a \nb"), a + space);  // a piece's last line keeps its spaces
    // The bitmap is the text width rounded down to an even number, plus 2: a text 13 wide gives 2
    // * 6 + 2 = 14.
    EXPECT_EQ(render("a ").width, 2 * ((a + space) / 2) + 2);
    EXPECT_GT(render("a ").width, render("a").width);

    // Wrapping drops the spaces it breaks at, and no line is wider than the constraint.
    const int word = widthOf("word");
    EXPECT_EQ(widthOf("word word", word + space), word);
    EXPECT_EQ(widthOf("word    word", word + space), word);
    // Nothing follows these ten spaces, so they are not dropped at a break; they fill the line up
    // to the constraint and no further.
    EXPECT_EQ(widthOf("word          ", word + space), word + space);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer().measure("word word", kFont, 16, word + space, &w, &h));
    EXPECT_EQ(h, 2 * lineHeight());
}

TEST_F(HostTextRendererTest, ABoxWithAHeightHoldsTheLinesThatFit)
{
    const int line = lineHeight();
    // Whole lines only. If a line were 19 high, 6 would fit and take 114 of the 120 rows, so the
    // text would start at row 0, 3 or 6 for the three alignments below.
    const int fit = 120 / line;
    const std::string text = words(400);  // far more lines than the box holds
    for (int align : {0x11, 0x31, 0x21})
    {
        Bitmap b = render(text, 460, 120, align);
        ASSERT_TRUE(b.ok);
        // Both sides follow the even-plus-2 rule: 2 * (460 / 2) + 2 = 462, and 122 for the height.
        EXPECT_EQ(b.width, 462);
        EXPECT_EQ(b.height, 122) << std::hex << align;
        // The last line that fits is drawn, the next is not.
        const int top = align == 0x11 ? 0 : align == 0x31 ? (120 - fit * line) / 2 : 120 - fit * line;
        EXPECT_LE(b.inkBottom(), top + fit * line) << std::hex << align;
        // Ink below the start of line number fit shows that this line was drawn.
        EXPECT_GT(b.inkBottom(), top + (fit - 1) * line) << std::hex << align;
    }
    // A box lower than a line still shows the first line, as high as the line.
    Bitmap low = render("Hello", 100, line / 2, 0x11);
    EXPECT_EQ(low.height, 2 * (line / 2) + 2);
    // Ink at or below the requested height shows that the line was not clipped to the box.
    EXPECT_GE(low.inkBottom(), line / 2);
    // Each newline-separated piece is measured within the box, and the pieces' heights add up.
    Bitmap pieces = render(text + "\n" + text, 460, 120, 0x11);
    EXPECT_EQ(pieces.height, 2 * (2 * fit * line / 2) + 2);
    // Without a height the box grows with the text.
    EXPECT_GT(render(text, 460, 0).height, 4 * 122);
}

TEST_F(HostTextRendererTest, IllFormedUtf8DrawsReplacementCharactersAndNothingElse)
{
    for (const Utf8Case& c : utf8Cases())
    {
        Bitmap got = render(c.bytes), expected = render(c.wellFormed);
        // Two failed renders would both be empty and compare equal, so success is required first.
        ASSERT_TRUE(got.ok && expected.ok) << c.name;
        EXPECT_EQ(got.width, expected.width) << c.name;
        EXPECT_TRUE(got.rgba == expected.rgba) << c.name;
    }
    // The overlong slash is not a slash.
    EXPECT_FALSE(render("a\xC0\xAF"
                        "b")
                     .rgba
                 == render("a/b").rgba);
}

TEST_F(HostTextRendererTest, AVisibleSpanDrawsWhatTheWholeTextShowsInItsWidth)
{
    // The text is 238 bytes long and has two characters of three bytes each near its end, so a
    // span counted from the end has to pass over multi-byte characters.
    const std::string text = words(40) + " \xe4\xbd\xa0\xe5\xa5\xbd end";
    const int maxWidth = 150;
    const Bitmap whole = render(text);
    ASSERT_TRUE(whole.ok);
    const int textWidth = widthOf(text);
    for (bool fromEnd : {true, false})
    {
        size_t begin = 0, end = 0;
        ASSERT_TRUE(renderer().visibleSpan(text.c_str(), kFont, 16, maxWidth, fromEnd, &begin, &end));
        const std::string span = text.substr(begin, end - begin);
        // At most 78 of the 238 bytes: the span has to be a small part of the text.
        EXPECT_LT(span.size(), text.size() / 3) << fromEnd;
        // The span has to touch the end of the text that it is taken from.
        EXPECT_EQ(fromEnd ? end : begin, fromEnd ? text.size() : 0u);
        const int spanWidth = widthOf(span);
        // A narrower span would leave part of the visible width unfilled, and the column
        // comparison below would reach outside the text.
        EXPECT_GE(spanWidth, maxWidth);
        const Bitmap part = render(span);
        // Centred in its bitmap: the text starts at (bitmap width - text width) / 2.
        const int wholeStart = (whole.width - textWidth) / 2, partStart = (part.width - spanWidth) / 2;
        // Picks the last maxWidth columns of the text when seen from its end. For a text 1600 wide
        // in a bitmap of 1602, it starts at column 1 and the comparison at 1 + 1600 - 150 = 1451.
        const int wholeFrom = fromEnd ? wholeStart + textWidth - maxWidth : wholeStart;
        const int partFrom = fromEnd ? partStart + spanWidth - maxWidth : partStart;
        EXPECT_TRUE(whole.columns(wholeFrom, maxWidth) == part.columns(partFrom, maxWidth)) << fromEnd;
    }
    // Starts with begin after end, so the 0 and 5 below must have been written by the call. A text
    // narrower than maxWidth comes back whole.
    size_t begin = 1, end = 0;
    ASSERT_TRUE(renderer().visibleSpan("short", kFont, 16, maxWidth, true, &begin, &end));
    EXPECT_EQ(begin, 0u);
    EXPECT_EQ(end, 5u);
}

TEST_F(HostTextRendererTest, TextPastTheImageLimitsSaysOnceThatItIsNotDrawn)
{
    // One pixel per letter would already exceed the limit of 65535.
    const std::string huge(100000, 'm');
    StdoutCapture capture;
    EXPECT_FALSE(render(huge).ok);
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"mmmmmmmmmmmmmmmmmmmmmmmm...\" (100000 characters) not drawn: its bitmap ("),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("is bigger than the supported 65535 x 65535"), std::string::npos) << lines[0];
}

class HostTextLabelTest : public DirectorFixture
{
};

TEST_F(HostTextLabelTest, ALabelPastTheTextureLimitSaysOnceThatItIsNotDrawn)
{
    const int maxSide = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    for (size_t length : {static_cast<size_t>(3000), static_cast<size_t>(100000)})
    {
        const std::string text(length, 'm');
        // Measured at size 12, the size of the label below, so the test is skipped only when this
        // very text fits a texture.
        if (length == 3000 && widthOf(text, 0, 12) <= maxSide)
            continue;  // a driver with larger textures takes it whole
        // Created anew on each pass and after the measurement, so it counts only the lines that
        // creating this label prints.
        StdoutCapture capture;
        CCLabelTTF* label = CCLabelTTF::create(text.c_str(), kFont, 12);
        std::vector<std::string> lines = capture.lines();
        ASSERT_NE(label, nullptr);
        // The label object still exists when its text cannot be drawn, but it has no width.
        EXPECT_EQ(label->getContentSize().width, 0) << length;
        ASSERT_EQ(lines.size(), 1u) << length;
        // The two lengths meet different limits: 3000 letters exceed the texture size, 100000
        // already fail as a bitmap.
        EXPECT_NE(lines[0].find(length == 3000 ? "is bigger than the supported" : "(100000 characters) not drawn"),
                  std::string::npos)
            << lines[0];
    }
}

TEST_F(HostTextLabelTest, ALabelsBoxIsItsTexturesSize)
{
    CCLabelTTF* label = CCLabelTTF::create(words(400).c_str(), kFont, 16, CCSize(460, 120), kCCTextAlignmentLeft);
    ASSERT_NE(label, nullptr);
    // The label takes the bitmap's 462 x 122, not the 460 x 120 asked for.
    EXPECT_EQ(label->getContentSize().width, 462);
    EXPECT_EQ(label->getContentSize().height, 122);
    CCLabelTTF* spaced = CCLabelTTF::create("a ", kFont, 16);
    CCLabelTTF* plain = CCLabelTTF::create("a", kFont, 16);
    EXPECT_GT(spaced->getContentSize().width, plain->getContentSize().width);
}

}  // namespace
