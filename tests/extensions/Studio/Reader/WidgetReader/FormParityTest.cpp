/*
 * Loads widget trees from JSON text and from the binary form and compares the outcomes. Both load
 * helpers take JSON text, and the binary one converts it with CsbWriter before writing, so one
 * source can feed both loaders. The first test demands equal dumps for a document that spells out
 * its keys; the second pins down the results that must differ. File names are not reused within a
 * test, and the last check looks the design sizes up by those same names.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TestHelpers.h"
#include "tests/extensions/Studio/Reader/WidgetReader/ReaderFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// Text of one tree node without children. Nothing is escaped or quoted for the caller, so options
// must already be a JSON object.
std::string node(const std::string& classname, const std::string& options)
{
    return "{\"classname\": \"" + classname + "\", \"options\": " + options + ", \"children\": []}";
}

class FormParityTest : public ReaderFixture
{
protected:
    // Writes the file first and then loads it by the same relative name. A null result is passed
    // on, so the callers check for it before using the widget.
    ui::Widget* loadJson(const std::string& name, const std::string& json)
    {
        dir.write(name, json);
        return GUIReader::shareReader()->widgetFromJsonFile(name.c_str());
    }
    // Same steps as loadJson, with the text converted on the way; a difference between the two
    // results then comes from the form and not from the content.
    ui::Widget* loadBinary(const std::string& name, const std::string& json)
    {
        dir.write(name, CsbWriter::fromJson(json));
        return GUIReader::shareReader()->widgetFromBinaryFile(name.c_str());
    }
};

TEST_F(FormParityTest, EveryKindLoadsTheSameFromBothForms)
{
    // A panel root with one widget of every kind, a scroll view with two children, a list view
    // with three items and a page view with two pages; every key of every kind explicit.
    const std::string doc = readFile(LANTERN_TEST_FIXTURES "/ui/every-kind.json");
    // Stops when the fixture text could not be read, which would otherwise look like a failure of
    // the loaders.
    ASSERT_FALSE(doc.empty());
    ui::Widget* fromJsonFile = loadJson("parity.json", doc);
    ui::Widget* fromBinaryFile = loadBinary("parity.csb", doc);
    ASSERT_NE(nullptr, fromJsonFile);
    ASSERT_NE(nullptr, fromBinaryFile);
    // Kept for two checks. Equality alone would also hold for two trees that lack the same
    // widgets, so the word list below confirms that the widgets are really there.
    const std::string dump = dumpTree(fromJsonFile);
    EXPECT_EQ(dump, dumpTree(fromBinaryFile));
    // The tree holds every kind, the items and the pages.
    for (const char* word : {"Button name=button", "CheckBox name=check", "ImageView name=image", "Label name=label",
                             "LabelAtlas name=atlas", "LabelBMFont name=font", "LoadingBar name=bar",
                             "Slider name=slider", "TextField name=field", "ScrollView name=scroll",
                             "Label name=inner label", "ListView name=list", "items=3", "PageView name=pages",
                             "pages=2", "charMap=P/digits.png", "font=P/one.fnt", "fontName=P/f.ttf"})
    {
        std::string w = word;
        // The dump is searched directly here and holds the real directory, so the short P/ has to
        // be replaced by hand: font=P/one.fnt becomes font=, the prefix, then one.fnt. The test
        // for a leading P/ or one after "=" leaves other words untouched.
        if (w.compare(0, 2, "P/") == 0 || w.find("=P/") != std::string::npos)
            w.replace(w.find("P/"), 2, prefix);
        EXPECT_NE(std::string::npos, dump.find(w)) << word;
    }
}

// Where the two forms differ on purpose.
TEST_F(FormParityTest, IntendedDifferences)
{
    // Starts with a comma to follow the version and ends where the tree begins. The design size
    // stands before the tree because the binary form needs that order to take it into account.
    const std::string tail = ", \"designWidth\": 480, \"designHeight\": 320, \"widgetTree\": ";
    const struct
    {
        const char* what;
        std::string json;
        // Differs from json in the boolean row only: there it holds the string "true" instead of
        // the bare literal, and the binary read is expected to leave touch at 0.
        std::string binarySource;  // the JSON text written in the binary form
        const char* jsonWords;
        const char* binaryWords;
    } cases[] = {
        {"a non-layout root without a size", "{\"version\": \"1.6.0.0\"" + tail + node("ImageView", "{}") + "}",
         "{\"version\": \"1.6.0.0\"" + tail + node("ImageView", "{}") + "}", "custom=(480, 320)", "custom=(0, 0)"},
        {"a panel without colour keys", "{\"version\": \"1.6.0.0\"" + tail + node("Panel", "{}") + "}",
         "{\"version\": \"1.6.0.0\"" + tail + node("Panel", "{}") + "}",
         "colorType=1|bg=rgb(150,200,255)|bgOpacity=100", "colorType=0|bg=rgb(0,0,0)|bgOpacity=0"},
        {"a boolean written as text", "{\"version\": \"1.6.0.0\"" + tail + node("Panel", "{\"touchAble\": true}") + "}",
         "{\"version\": \"1.6.0.0\"" + tail + node("Panel", "{\"touchAble\": \"true\"}") + "}", "touch=1", "touch=0"},
        {"a plain font name", "{\"version\": \"1.6.0.0\"" + tail + node("Label", "{\"fontName\": \"Arial\"}") + "}",
         "{\"version\": \"1.6.0.0\"" + tail + node("Label", "{\"fontName\": \"Arial\"}") + "}", "fontName=Arial",
         "fontName=P/Arial"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // The counter gives each row its own pair, diff0.json and diff0.csb for the first, so no
        // row loads a file written for another.
        const std::string name = "diff" + std::to_string(n++);
        ui::Widget* j = loadJson(name + ".json", c.json);
        ui::Widget* b = loadBinary(name + ".csb", c.binarySource);
        ASSERT_NE(nullptr, j) << c.what;
        ASSERT_NE(nullptr, b) << c.what;
        expectWords(j, c.jsonWords, std::string("json: ") + c.what);
        expectWords(b, c.binaryWords, std::string("binary: ") + c.what);
    }

    // The design size counts in the binary form only when it is stored before the tree.
    const std::string late = "{\"version\": \"1.6.0.0\", \"widgetTree\": " + node("Panel", "{}") +
                             ", \"designWidth\": 300, \"designHeight\": 200}";
    // The same text goes to both forms, with the design size stored after the tree; only the
    // binary result is affected by that order.
    ASSERT_NE(nullptr, loadJson("late.json", late));
    ASSERT_NE(nullptr, loadBinary("late.csb", late));
    EXPECT_EQ("(300, 200)", str(GUIReader::shareReader()->getFileDesignSize("late.json")));
    // The fallback is the window size, not (0, 0) and not the 300 x 200 that the file holds too
    // late.
    EXPECT_EQ(str(director->getWinSize()), str(GUIReader::shareReader()->getFileDesignSize("late.csb")));
}

}  // namespace
