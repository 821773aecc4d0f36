/*
 * Checks line wrapping and alignment of bitmap font text on plain letter positions, without a font
 * file or a texture. A made-up monospace font supplies one letter per text unit; wrapping then
 * returns the text with line feeds put in, and alignment moves the letters in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "label_nodes/CCBMFontTextLayout.h"

using namespace lantern;

namespace {

typedef std::vector<unsigned short> Units;

Units units(const std::string& s) { return Units(s.begin(), s.end()); }
std::string text(const Units& u) { return std::string(u.begin(), u.end()); }

// Monospace glyphs 10 wide, centred anchors, pen back to 0 after each line feed; '?' has no glyph.
std::vector<ccBMFontLetter> monospace(const Units& t)
{
    // Line feeds get an entry too, so a letter and its text unit share the same index.
    std::vector<ccBMFontLetter> letters;
    float pen = 0;
    for (unsigned short c : t)
    {
        if (c == '\n')
        {
            letters.push_back({false, 0, 0, 0.5f});
            pen = 0;
            continue;
        }
        // A glyph starting at pen 10 has its centre at 15 and covers 10 to 20. A '?' still
        // advances the pen.
        letters.push_back({c != '?', pen + 5, 10, 0.5f});
        pen += 10;
    }
    return letters;
}

std::string wrapped(const std::string& s, float width, bool anywhere, float scaleX = 1)
{
    Units t = units(s);
    return text(CCBMFontTextLayout::wrap(t, monospace(t), width, scaleX, anywhere));
}

TEST(CCBMFontTextLayoutTest, WrapsAtSpacesOrAnywhereAndKeepsEveryCharacter)
{
    // At width 50, "ab cd" ends exactly at 50 and fits, while "ef" would end at 80, so the space
    // before it becomes a line feed. Breaking anywhere inserts a feed and keeps the spaces. A
    // width of 0 or less turns wrapping off, and a word or glyph wider than the limit gets a line
    // of its own.
    struct Case
    {
        const char* in;
        float width;
        bool anywhere;
        float scaleX;
        const char* out;
    } cases[] = {
        {"ab cd ef", 0, false, 1, "ab cd ef"},
        {"ab cd ef", -1, false, 1, "ab cd ef"},
        {"ab cd ef", 50, false, 1, "ab cd\nef"},
        {"aaaa bbbbbbbbbbbbbb cc", 60, false, 1, "aaaa\nbbbbbbbbbbbbbb\ncc"},
        {"bbbbbbbbbb cc", 60, false, 1, "bbbbbbbbbb\ncc"},
        {"ab \ncd", 100, false, 1, "ab \ncd"},
        {"a\n\nb", 100, false, 1, "a\n\nb"},
        {"a?c d", 100, false, 1, "a?c d"},
        {"aa aa", 60, false, 1, "aa aa"},
        {"aa aa", 60, false, 2, "aa\naa"},
        {"abcdefgh", 35, true, 1, "abc\ndef\ngh"},
        {"ab", 5, true, 1, "a\nb"},
        {"ab cdefg", 45, true, 1, "ab c\ndefg"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(wrapped(c.in, c.width, c.anywhere, c.scaleX), c.out)
            << c.in << " width " << c.width << (c.anywhere ? " anywhere" : "") << " scale " << c.scaleX;
    }
}

TEST(CCBMFontTextLayoutTest, AlignmentShiftsEachLineByItsLastGlyph)
{
    // The lines start at indexes 0, 7, 18 and 19. Their visible glyphs end at 60, 100 and, for the
    // last, 20, since the '?' does not count. Right alignment in 100 therefore shifts by 40, 0 and
    // 80, and centring by half of that.
    Units t = units("abcdef\nabcdefghij\n\nab?");
    struct Case
    {
        CCTextAlignment alignment;
        float shift[3];  // first, second and last line
    } cases[] = {
        {kCCTextAlignmentLeft, {0, 0, 0}},
        {kCCTextAlignmentCenter, {20, 0, 40}},
        {kCCTextAlignmentRight, {40, 0, 80}},
    };
    for (const Case& c : cases)
    {
        std::vector<ccBMFontLetter> base = monospace(t);
        std::vector<ccBMFontLetter> letters = base;
        CCBMFontTextLayout::align(t, &letters, 100, c.alignment);
        EXPECT_FLOAT_EQ(letters[0].x - base[0].x, c.shift[0]) << c.alignment;
        EXPECT_FLOAT_EQ(letters[5].x - base[5].x, c.shift[0]) << c.alignment;
        EXPECT_FLOAT_EQ(letters[7].x - base[7].x, c.shift[1]) << c.alignment;
        EXPECT_FLOAT_EQ(letters[19].x - base[19].x, c.shift[2]) << c.alignment;
        EXPECT_FLOAT_EQ(letters[20].x - base[20].x, c.shift[2]) << c.alignment;
    }
}

}  // namespace
