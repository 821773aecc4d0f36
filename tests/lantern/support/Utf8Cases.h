#ifndef LANTERN_TESTS_LANTERN_SUPPORT_UTF8CASES_H
#define LANTERN_TESTS_LANTERN_SUPPORT_UTF8CASES_H

#include <cstdint>
#include <string>
#include <vector>

namespace lantern {
namespace test {

/** Byte sequences and the code points a lenient decoder gives for them: each ill-formed
 *  sequence is one U+FFFD per longest well-formed start (or per stray byte), never another
 *  character. The text paths of the host layer are each checked against this table. */
struct Utf8Case
{
    const char* name;
    std::string bytes;
    std::vector<uint32_t> codePoints;
    std::string wellFormed;  // the code points' UTF-8
};

inline const std::vector<Utf8Case>& utf8Cases()
{
    const uint32_t R = 0xFFFD;
#define LANTERN_TEST_R "\xEF\xBF\xBD"
    static const std::vector<Utf8Case> cases = {
        {"ASCII", "a/b", {'a', '/', 'b'}, "a/b"},
        {"two bytes", "\xC3\xA9", {0xE9}, "\xC3\xA9"},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}, "\xF0\x9F\x98\x80"},
        {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}, "\xF4\x8F\xBF\xBF"},
        {"a replacement character", LANTERN_TEST_R, {R}, LANTERN_TEST_R},
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         {'a', R, R, 'b'},
         "a" LANTERN_TEST_R LANTERN_TEST_R "b"},
        {"overlong zero", "\xC0\x80", {R, R}, LANTERN_TEST_R LANTERN_TEST_R},
        {"overlong three-byte slash", "\xE0\x80\xAF", {R, R, R}, LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R},
        {"overlong four-byte slash",
         "\xF0\x80\x80\xAF",
         {R, R, R, R},
         LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}, LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}, LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R},
        {"past U+10FFFF",
         "\xF4\x90\x80\x80",
         {R, R, R, R},
         LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R},
        {"lead byte F5", "\xF5\x80\x80\x80", {R, R, R, R}, LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R LANTERN_TEST_R},
        {"bytes FE FF", "\xFE\xFF", {R, R}, LANTERN_TEST_R LANTERN_TEST_R},
        {"lone continuation", "x\x80y", {'x', R, 'y'}, "x" LANTERN_TEST_R "y"},
        {"cut off at the end", "x\xE4\xBD", {'x', R}, "x" LANTERN_TEST_R},
        {"cut off by ASCII", "\xE4\xBDz", {R, 'z'}, LANTERN_TEST_R "z"},
        {"four bytes cut off", "\xF0\x9F\x98", {R}, LANTERN_TEST_R},
        {"lead before a lead", "\xC3\xC3\xA9", {R, 0xE9}, LANTERN_TEST_R "\xC3\xA9"},
    };
#undef LANTERN_TEST_R
    return cases;
}

}  // namespace test
}  // namespace lantern

#endif
