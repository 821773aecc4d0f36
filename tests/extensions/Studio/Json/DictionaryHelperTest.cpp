/*
 * Tests the JSON helper's getters, its parser's limits and its purge. The getters are run as a
 * table over one document: each case reads a value, turns it into text and compares that with the
 * expected text, so different result types fit one loop. The cases show when a getter gives the
 * stored value and when the caller's default. The parser tests set the nesting limit at 256 and
 * require an empty document after a failure.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "extensions/Studio/Json/DictionaryHelper.h"
#include "support/TestHelpers.h"

using namespace lantern::extension;

namespace {

// Holds a member for each branch the table needs, among them a null, a number too big for an int,
// and an array that mixes types.
const char* kDoc = R"({
    "tag": 3, "nulled": null, "fraction": 2.5, "big": 5000000000, "neg": -7.9, "text": "hi",
    "yes": true, "no": false, "list": [1.5, null, "s", {"k": 1}], "empty": [], "obj": {"a": 1}
})";

// Quotes real texts so that a null pointer, shown as (null), can't be confused with a text or with
// an empty one.
std::string show(const char* s) { return s == nullptr ? "(null)" : std::string("'") + s + "'"; }

// Defaults are chosen to differ from the stored value, so a result tells which of the two was
// returned.
TEST(DictionaryHelperTest, GettersReadTheirTypeAndOtherwiseTheDefault)
{
    rapidjson::Document doc;
    ASSERT_TRUE(DictionaryHelper::parseJson(doc, kDoc, std::strlen(kDoc)));
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    // An absent key yields a null value rather than a failure, which gives the cases below a null
    // root to read from.
    const rapidjson::Value& nullRoot = h->getSubDictionary_json(doc, "absent");
    // Refers to a value that belongs to doc, so doc has to stay alive and unchanged while the
    // cases run.
    const rapidjson::Value& list = h->getSubDictionary_json(doc, "list");

    struct Case
    {
        const char* name;
        // Runs only when the loop calls it. The lambdas hold references to the locals above and
        // must not outlive this test.
        std::function<std::string()> read;
        std::string expected;
    };
    // A wrong type mostly gives the default, but a bool read from the number 3 gives false
    // although the default is true. As an int, -7.9 is cut towards zero to -7, and 5000000000 is
    // over 2147483647 and gives the default 7. Null counts as absent for the getters, yet
    // checkObjectExist_json() reports a null member as existing. The list has four elements
    // including its null, so index 3 is the last valid one, and 4 and -1 are out of range.
    const Case cases[] = {
        {"int present", [&] { return std::to_string(h->getIntValue_json(doc, "tag", 7)); }, "3"},
        {"int absent", [&] { return std::to_string(h->getIntValue_json(doc, "nope", 7)); }, "7"},
        {"int null", [&] { return std::to_string(h->getIntValue_json(doc, "nulled", 7)); }, "7"},
        {"int of a fraction is truncated", [&] { return std::to_string(h->getIntValue_json(doc, "neg", 7)); }, "-7"},
        {"int out of range", [&] { return std::to_string(h->getIntValue_json(doc, "big", 7)); }, "7"},
        {"int of text", [&] { return std::to_string(h->getIntValue_json(doc, "text", 7)); }, "7"},
        {"int on a null root", [&] { return std::to_string(h->getIntValue_json(nullRoot, "tag", 7)); }, "7"},
        {"int on an array root", [&] { return std::to_string(h->getIntValue_json(list, "tag", 7)); }, "7"},
        {"float of an integer", [&] { return std::to_string(h->getFloatValue_json(doc, "tag", 1)); }, "3.000000"},
        {"float of a fraction", [&] { return std::to_string(h->getFloatValue_json(doc, "fraction", 1)); }, "2.500000"},
        {"float of a 64-bit integer", [&] { return std::to_string(h->getFloatValue_json(doc, "big", 1)); },
         "5000000000.000000"},
        {"float of text", [&] { return std::to_string(h->getFloatValue_json(doc, "text", 1)); }, "1.000000"},
        {"bool false", [&] { return std::to_string(h->getBooleanValue_json(doc, "no", true)); }, "0"},
        {"bool true", [&] { return std::to_string(h->getBooleanValue_json(doc, "yes", false)); }, "1"},
        {"bool absent", [&] { return std::to_string(h->getBooleanValue_json(doc, "nope", true)); }, "1"},
        {"bool null", [&] { return std::to_string(h->getBooleanValue_json(doc, "nulled", true)); }, "1"},
        {"bool of a number", [&] { return std::to_string(h->getBooleanValue_json(doc, "tag", true)); }, "0"},
        {"string present", [&] { return show(h->getStringValue_json(doc, "text")); }, "'hi'"},
        {"string absent, null default", [&] { return show(h->getStringValue_json(doc, "nope")); }, "(null)"},
        {"string of a number", [&] { return show(h->getStringValue_json(doc, "tag", "d")); }, "'d'"},
        {"count", [&] { return std::to_string(h->getArrayCount_json(doc, "list", 9)); }, "4"},
        {"count absent", [&] { return std::to_string(h->getArrayCount_json(doc, "children", 0)); }, "0"},
        {"count of an object", [&] { return std::to_string(h->getArrayCount_json(doc, "obj", 9)); }, "9"},
        {"float element", [&] { return std::to_string(h->getFloatValueFromArray_json(doc, "list", 0, 1)); },
         "1.500000"},
        {"null float element", [&] { return std::to_string(h->getFloatValueFromArray_json(doc, "list", 1, 1)); },
         "1.000000"},
        {"float element past the end",
         [&] { return std::to_string(h->getFloatValueFromArray_json(doc, "list", 4, 1)); }, "1.000000"},
        {"float element of a non-array",
         [&] { return std::to_string(h->getFloatValueFromArray_json(doc, "obj", 0, 1)); }, "1.000000"},
        {"string element", [&] { return show(h->getStringValueFromArray_json(doc, "list", 2, "d")); }, "'s'"},
        {"string element of a number", [&] { return show(h->getStringValueFromArray_json(doc, "list", 0, "d")); },
         "'d'"},
        {"string element at -1", [&] { return show(h->getStringValueFromArray_json(doc, "list", -1, "d")); }, "'d'"},
        {"sub-value absent is null", [&] { return std::to_string(h->getSubDictionary_json(doc, "nope").IsNull()); },
         "1"},
        {"sub-value by key and index",
         [&] { return std::to_string(h->getSubDictionary_json(doc, "list", 3).IsObject()); }, "1"},
        {"sub-value past the end", [&] { return std::to_string(h->getSubDictionary_json(doc, "list", 4).IsNull()); },
         "1"},
        {"sub-value by index of an object", [&] { return std::to_string(h->getSubDictionary_json(doc, 0).IsNull()); },
         "1"},
        {"dictionary from array", [&] { return std::to_string(h->getDictionaryFromArray_json(doc, "list", 3)["k"].GetInt()); },
         "1"},
        {"exists: null root", [&] { return std::to_string(h->checkObjectExist_json(nullRoot)); }, "0"},
        {"exists: null member", [&] { return std::to_string(h->checkObjectExist_json(doc, "nulled")); }, "1"},
        {"exists: absent member", [&] { return std::to_string(h->checkObjectExist_json(doc, "nope")); }, "0"},
        {"exists: key on an array", [&] { return std::to_string(h->checkObjectExist_json(list, "k")); }, "0"},
        {"exists: index -1", [&] { return std::to_string(h->checkObjectExist_json(list, -1)); }, "0"},
        {"exists: index size - 1", [&] { return std::to_string(h->checkObjectExist_json(list, 3)); }, "1"},
        {"exists: index size", [&] { return std::to_string(h->checkObjectExist_json(list, 4)); }, "0"},
        {"exists: index on an object", [&] { return std::to_string(h->checkObjectExist_json(doc, 0)); }, "0"},
    };
    // The checks do not stop the loop, so one run reports each failing case by name.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.read()) << c.name;
}

// Depth is tested on both sides of the limit, and apart from that with texts that are broken or
// only look deep.
TEST(DictionaryHelperTest, ParsingRefusesDeepNestingAndSyntaxErrors)
{
    struct Case
    {
        const char* name;
        std::string text;
        bool ok;
    };
    // In the third case 300 brackets stand inside a string, more than the limit, so counting them
    // would refuse a flat array. The escaped quote behind them must not be taken for the end of
    // the string.
    const Case cases[] = {
        {"256 levels", std::string(256, '[') + std::string(256, ']'), true},
        {"257 levels", std::string(257, '[') + std::string(257, ']'), false},
        {"brackets inside strings do not count", "[\"" + std::string(300, '[') + "\\\"\"]", true},
        {"syntax error", "{\"a\":", false},
        {"empty text", "", false},
    };
    for (const Case& c : cases)
    {
        rapidjson::Document doc;
        // Keeps what a refusal prints out of the test output; the text is checked only for the
        // deep document further down.
        lantern::test::StdoutCapture out;
        EXPECT_EQ(c.ok, DictionaryHelper::parseJson(doc, c.text.data(), c.text.size())) << c.name;
        if (!c.ok)
        {
            // A failed parse must leave nothing half-built behind, so a caller that goes on gets
            // defaults from a null root.
            EXPECT_TRUE(doc.IsNull()) << c.name;
        }
    }
    rapidjson::Document doc;
    lantern::test::StdoutCapture out;
    // These braces are a syntax error as well, so a plain false would not tell which check refused
    // them. The log text below shows that it was the depth limit.
    const std::string deep(100000, '{');
    EXPECT_FALSE(DictionaryHelper::parseJson(doc, deep.data(), deep.size()));
    EXPECT_NE(std::string::npos, out.finish().find("nested deeper than 256"));
}

// Code may keep the pointer it got before a purge, so the address has to stay the same and the
// helper must still answer.
TEST(DictionaryHelperTest, PurgeKeepsTheSharedHelperWorking)
{
    DictionaryHelper* before = DictionaryHelper::shareHelper();
    DictionaryHelper::purgeDictionaryHelper();
    DictionaryHelper* after = DictionaryHelper::shareHelper();
    EXPECT_EQ(before, after);
    rapidjson::Document doc;
    // Parsed with rapidjson directly, so the read below depends on the helper only for the getter.
    doc.Parse("{\"tag\": 4}");
    EXPECT_EQ(4, after->getIntValue_json(doc, "tag", 7));
}

}  // namespace
