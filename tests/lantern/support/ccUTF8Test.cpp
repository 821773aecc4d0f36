/*
 * Checks the strict conversion of UTF-8 to UTF-16, the lenient decoding that repairs ill-formed
 * text, and the small helpers for vectors of UTF-16 units. Well-formed text goes through toUnits,
 * which copies the converted array into a vector and frees it. Ill-formed text must be refused
 * there, and must stop both the legality check and the converter at the same byte. The lenient
 * decoder runs over the shared table of Utf8Cases.h. The low-level functions move the pointers
 * they are given, so the tests read results from those pointers and set them back before using
 * them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ConvertUTF/ConvertUTF.h"
#include "support/ccUTF8.h"
#include "tests/lantern/support/Utf8Cases.h"

using namespace lantern;

typedef std::vector<unsigned short> Units;

// A refused text and an empty one both come back as an empty vector; only ok tells them apart.
static Units toUnits(const char* text, bool* ok, int* length = nullptr)
{
    // No real length is -1, so a conversion that succeeds without writing the length fails the
    // comparison with the vector's size below.
    int len = -1;
    unsigned short* result = cc_utf8_to_utf16(text, &len);
    *ok = result != nullptr;
    Units units;
    if (result)
    {
        // This helper gets no length and has to find the end of the text itself, so the next check
        // compares two independent counts.
        units = cc_utf16_vec_from_utf16_str(result);
        EXPECT_EQ(len, static_cast<int>(units.size()));
        // The converter hands over an array made with new[]; the units are already copied, so it
        // can go.
        delete[] result;
    }
    if (length)
    {
        *length = len;
    }
    return units;
}

TEST(UTF8Test, WellFormedTextConvertsToUTF16)
{
    struct Case { const char* text; Units units; };
    // The cases sit at the edges of the encoding: U+D7FF and U+E000 enclose the surrogate range,
    // U+FFFF is the last code point in one unit and U+10000 the first that needs two. For U+1F600,
    // subtracting 0x10000 leaves 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
    // 0x200, give 0xDE00.
    const Case cases[] = {
        {"", {}},
        {"abc", {'a', 'b', 'c'}},
        {"\xC2\xA9", {0x00A9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xEF\xBF\xBF", {0xFFFF}},
        {"\xED\x9F\xBF", {0xD7FF}},
        {"\xEE\x80\x80", {0xE000}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
        {"a\xF0\x90\x80\x80z", {'a', 0xD800, 0xDC00, 'z'}},
    };
    for (const Case& c : cases)
    {
        bool ok = false;
        EXPECT_EQ(toUnits(c.text, &ok), c.units) << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    int length = 0;
    bool ok = false;
    toUnits("\xF0\x9F\x98\x80", &ok, &length);
    // The length counts UTF-16 units, not characters: one code point gives two here.
    EXPECT_EQ(length, 2);
    EXPECT_EQ(cc_utf8_to_utf16(nullptr), nullptr);
}

TEST(UTF8Test, IllFormedTextIsRejectedAtItsFirstBadSequence)
{
    struct Case { const char* name; std::string bytes; size_t badAt; ConversionResult result; };
    // badAt is where the bad sequence starts, not the byte that gives it away. In the overlong
    // slash, 0x80 at offset 3 is what breaks the rule for lead byte E0, yet the answer is 2.
    // sourceExhausted is for text that ends while its last sequence could still have become valid.
    const Case cases[] = {
        {"overlong zero", "\xC0\x80", 0, sourceIllegal},
        {"overlong slash", "ab\xE0\x80\xAF", 2, sourceIllegal},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", 0, sourceIllegal},
        {"surrogate", "x\xED\xA0\x80", 1, sourceIllegal},
        {"low surrogate", "\xED\xBF\xBF", 0, sourceIllegal},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 0, sourceIllegal},
        {"lead F5", "\xF5\x80\x80\x80", 0, sourceIllegal},
        {"five-byte form", "\xF8\x88\x80\x80\x80", 0, sourceIllegal},
        {"lone continuation", "ok\x80", 2, sourceIllegal},
        {"lead then ASCII", "\xC3(", 0, sourceIllegal},
        {"ends inside a sequence", "abc\xE2\x82", 3, sourceExhausted},
        {"ends after a lead byte", "\xF0", 0, sourceExhausted},
    };
    for (const Case& c : cases)
    {
        // Starts as true so that the refusal has to clear it.
        bool ok = true;
        toUnits(c.bytes.c_str(), &ok);
        EXPECT_FALSE(ok) << c.name;

        const UTF8* begin = reinterpret_cast<const UTF8*>(c.bytes.data());
        const UTF8* end = begin + c.bytes.size();
        const UTF8* cursor = begin;
        EXPECT_FALSE(isLegalUTF8String(&cursor, end)) << c.name;
        EXPECT_EQ(static_cast<size_t>(cursor - begin), c.badAt) << c.name;

        // Sixteen units are ample: no case is longer than five bytes, and UTF-16 never needs more
        // units than UTF-8 needs bytes.
        UTF16 out[16];
        UTF16* target = out;
        cursor = begin;
        EXPECT_EQ(ConvertUTF8toUTF16(&cursor, end, &target, out + 16, strictConversion), c.result) << c.name;
        EXPECT_EQ(static_cast<size_t>(cursor - begin), c.badAt) << c.name;
        EXPECT_EQ(static_cast<size_t>(target - out), c.badAt) << c.name;  // every good byte before is ASCII
    }
}

TEST(UTF8Test, ConvertersReportFullTargetsAndWidthsOneAndFour)
{
    const std::string text = "a\xF0\x9F\x98\x80";
    const UTF8* begin = reinterpret_cast<const UTF8*>(text.data());
    const UTF8* cursor = begin;
    // The text needs three units, one for the letter and two for the pair, so a target of two has
    // room for only half of the pair.
    UTF16 out[2];
    UTF16* target = out;
    EXPECT_EQ(ConvertUTF8toUTF16(&cursor, begin + text.size(), &target, out + 2, strictConversion), targetExhausted);
    EXPECT_EQ(cursor, begin + 1);  // the pair did not fit: stopped at its start
    EXPECT_EQ(target, out + 1);

    UTF32 wide[8];
    char* result = reinterpret_cast<char*>(wide);
    const UTF8* error = nullptr;
    ASSERT_TRUE(llvm::ConvertUTF8toWide(4, text, result, error));
    // result advances in bytes even at width 4; two code points move it by eight bytes, which is
    // wide + 2.
    EXPECT_EQ(result, reinterpret_cast<char*>(wide + 2));
    EXPECT_EQ(wide[0], 'a');
    EXPECT_EQ(wide[1], 0x1F600u);

    char bytes[8];
    result = bytes;
    ASSERT_TRUE(llvm::ConvertUTF8toWide(1, text, result, error));
    // Width 1 keeps the text as UTF-8, so all five bytes arrive.
    EXPECT_EQ(result - bytes, 5);
    const std::string bad = "ab\xC0\x80";
    result = bytes;
    EXPECT_FALSE(llvm::ConvertUTF8toWide(1, bad, result, error));
    // The error pointer points into the source text itself, at the start of the bad sequence.
    EXPECT_EQ(error, reinterpret_cast<const UTF8*>(bad.data()) + 2);

    // Well-formedness comes first: lenient mode does not let an encoded surrogate through either.
    const std::string surrogate = "\xED\xA0\x80z";
    cursor = reinterpret_cast<const UTF8*>(surrogate.data());
    UTF16 lenient[4];
    target = lenient;
    EXPECT_EQ(ConvertUTF8toUTF16(&cursor, cursor + surrogate.size(), &target, lenient + 4, lenientConversion),
              sourceIllegal);
    // Nothing is written, not even the valid z, because conversion ends at the first bad sequence
    // instead of skipping it.
    EXPECT_EQ(target, lenient);
}

TEST(UTF8Test, LenientDecodingGivesAReplacementForEachIllFormedPart)
{
    for (const test::Utf8Case& c : test::utf8Cases())
    {
        // Decoded from a copy of its own size, so a read past the end shows.
        std::vector<UTF8> bytes(c.bytes.begin(), c.bytes.end());
        const UTF8* cursor = bytes.data();
        const UTF8* end = cursor + bytes.size();
        std::vector<uint32_t> decoded;
        while (cursor < end)
        {
            const UTF8* before = cursor;
            decoded.push_back(decodeUTF8Lenient(&cursor, end));
            // Each call has to consume at least one byte, or this loop would never end; the fatal
            // assertion leaves the test instead.
            ASSERT_GT(cursor, before) << c.name;
            ASSERT_LE(cursor, end) << c.name;
        }
        EXPECT_EQ(decoded, c.codePoints) << c.name;
        EXPECT_EQ(cc_utf8_sanitized(c.bytes), c.wellFormed) << c.name;
    }
    // A zero byte inside a text is a character like any other.
    EXPECT_EQ(cc_utf8_sanitized(std::string("a\0\xC0", 3)), std::string("a\0\xEF\xBF\xBD", 5));
}

TEST(UTF16HelpersTest, TrimFindLastAndWhiteSpace)
{
    // Only the end is trimmed: the ideographic space U+3000 and the plain space go, while the
    // space between the letters stays.
    Units units = {'a', ' ', 'b', 0x3000, ' '};
    cc_utf8_trim_ws(&units);
    EXPECT_EQ(units, (Units{'a', ' ', 'b'}));
    Units kept = {' ', 'x', ' ', 'y'};
    cc_utf8_trim_ws(&kept);
    EXPECT_EQ(kept, (Units{' ', 'x', ' ', 'y'}));
    Units allSpace = {' ', '\t', 0x00A0};
    cc_utf8_trim_ws(&allSpace);
    EXPECT_TRUE(allSpace.empty());
    Units empty;
    cc_utf8_trim_ws(&empty);
    EXPECT_TRUE(empty.empty());

    // All bits set means that no such unit was found, for an empty vector too. Zero could not
    // serve for that, since it is a valid index, as the next line shows.
    EXPECT_EQ(cc_utf8_find_last_not_char({' ', ' ', ' '}, ' '), 0xFFFFFFFFu);
    EXPECT_EQ(cc_utf8_find_last_not_char({'x', ' ', ' '}, ' '), 0u);
    EXPECT_EQ(cc_utf8_find_last_not_char({}, ' '), 0xFFFFFFFFu);

    for (unsigned short ch : {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F,
                              0x3000})
    {
        EXPECT_TRUE(isspace_unicode(ch)) << ch;
    }
    // 0x08 and 0x0E lie just outside the run of control characters from 0x09 to 0x0D. The
    // zero-width space 0x200B and the byte order mark 0xFEFF are not white space in Unicode.
    for (unsigned short ch : {0x08, 0x0E, 0x21, 0x200B, 0x180E, 0xFEFF})
    {
        EXPECT_FALSE(isspace_unicode(ch)) << ch;
    }
    const unsigned short zeroEnded[] = {'h', 'i', 0};
    EXPECT_EQ(cc_wcslen(zeroEnded), 2);
}
