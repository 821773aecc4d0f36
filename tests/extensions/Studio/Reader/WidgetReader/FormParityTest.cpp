#include <gtest/gtest.h>

#include <string>

#include "tests/extensions/Studio/Reader/WidgetReader/ReaderFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// The common keys, all explicit; `extra` holds the kind's keys.
std::string options(const std::string& name, int tag, const std::string& extra, float width = 60, float height = 30)
{
    const std::string w = std::to_string(static_cast<int>(width));
    const std::string h = std::to_string(static_cast<int>(height));
    return "{\"ignoreSize\": false, \"sizeType\": 0, \"positionType\": 0, \"sizePercentX\": 0.25, \"sizePercentY\": 0.5, "
           "\"positionPercentX\": 0.125, \"positionPercentY\": 0.75, \"adaptScreen\": false, \"width\": " + w +
           ", \"height\": " + h + ", \"tag\": " + std::to_string(tag) + ", \"actiontag\": " + std::to_string(tag + 100) +
           ", \"touchAble\": true, \"name\": \"" + name + "\", \"x\": 12, \"y\": 34, \"scaleX\": 1.5, \"scaleY\": 0.5, "
           "\"rotation\": 30, \"visible\": true, \"ZOrder\": " + std::to_string(tag % 3) +
           ", \"layoutParameter\": {\"type\": 1, \"gravity\": 2, \"marginLeft\": 1, \"marginTop\": 2, "
           "\"marginRight\": 3, \"marginDown\": 4}, \"opacity\": 200, \"colorR\": 10, \"colorG\": 20, \"colorB\": 30, "
           "\"anchorPointX\": 0.25, \"anchorPointY\": 0.75, \"flipX\": true, \"flipY\": false" +
           (extra.empty() ? "" : ", " + extra) + "}";
}

std::string node(const std::string& classname, const std::string& opts, const std::string& children = "")
{
    return "{\"classname\": \"" + classname + "\", \"options\": " + opts + ", \"children\": [" + children + "]}";
}

std::string resource(const char* path, int type)
{
    return std::string("{\"path\": \"") + path + "\", \"plistFile\": \"\", \"resourceType\": " + std::to_string(type) + "}";
}

const std::string kLayoutKeys =
    "\"clipAble\": false, \"backGroundScale9Enable\": true, \"bgColorR\": 1, \"bgColorG\": 2, \"bgColorB\": 3, "
    "\"bgStartColorR\": 4, \"bgStartColorG\": 5, \"bgStartColorB\": 6, \"bgEndColorR\": 7, \"bgEndColorG\": 8, "
    "\"bgEndColorB\": 9, \"vectorX\": 0.5, \"vectorY\": -1, \"bgColorOpacity\": 90, \"colorType\": 2, "
    "\"backGroundImageData\": " + resource("box.png", 0) +
    ", \"capInsetsX\": 1, \"capInsetsY\": 2, \"capInsetsWidth\": 3, \"capInsetsHeight\": 4, \"layoutType\": 0";

// A panel root with one widget of every kind, a scroll view with two children, a list view
// with three items and a page view with two pages; every key of every kind explicit.
std::string parityDocument()
{
    const std::string button = node(
        "Button", options("button", 1,
                          "\"scale9Enable\": true, \"normalData\": " + resource("box.png", 0) +
                              ", \"pressedData\": " + resource("big.png", 1) + ", \"disabledData\": " +
                              resource("small.png", 1) +
                              ", \"capInsetsX\": 1, \"capInsetsY\": 2, \"capInsetsWidth\": 3, \"capInsetsHeight\": 4, "
                              "\"scale9Width\": 60, \"scale9Height\": 30, \"text\": \"go\", \"textColorR\": 1, "
                              "\"textColorG\": 2, \"textColorB\": 3, \"fontSize\": 16, \"fontName\": \"Arial\""));
    const std::string checkBox = node(
        "CheckBox", options("check", 2,
                            "\"backGroundBoxData\": " + resource("big.png", 1) + ", \"backGroundBoxSelectedData\": " +
                                resource("box.png", 0) + ", \"frontCrossData\": " + resource("small.png", 1) +
                                ", \"backGroundBoxDisabledData\": " + resource("box.png", 0) +
                                ", \"frontCrossDisabledData\": " + resource("small.png", 1)));
    const std::string imageView = node(
        "ImageView", options("image", 3,
                             "\"fileNameData\": " + resource("square.png", 0) +
                                 ", \"scale9Enable\": true, \"scale9Width\": 60, \"scale9Height\": 30, "
                                 "\"capInsetsX\": 1, \"capInsetsY\": 2, \"capInsetsWidth\": 3, \"capInsetsHeight\": 4"));
    const std::string label = node(
        "Label", options("label", 4,
                         "\"touchScaleEnable\": true, \"text\": \"hello\", \"fontSize\": 18, \"fontName\": \"f.ttf\", "
                         "\"areaWidth\": 80, \"areaHeight\": 40, \"hAlignment\": 1, \"vAlignment\": 2"));
    const std::string atlas = node(
        "LabelAtlas", options("atlas", 5,
                              "\"charMapFileData\": " + resource("digits.png", 0) +
                                  ", \"stringValue\": \"0421\", \"itemWidth\": 12, \"itemHeight\": 20, "
                                  "\"startCharMap\": \"0\""));
    const std::string bmFont = node(
        "LabelBMFont", options("font", 6, "\"fileNameData\": " + resource("one.fnt", 0) + ", \"text\": \"AAA\""));
    const std::string bar = node(
        "LoadingBar", options("bar", 7,
                              "\"textureData\": " + resource("bar.png", 0) +
                                  ", \"scale9Enable\": true, \"capInsetsX\": 1, \"capInsetsY\": 2, \"capInsetsWidth\": 3, "
                                  "\"capInsetsHeight\": 4, \"direction\": 1, \"percent\": 40"));
    const std::string slider = node(
        "Slider", options("slider", 8,
                          "\"scale9Enable\": true, \"length\": 120, \"barFileNameData\": " + resource("bar.png", 0) +
                              ", \"ballNormalData\": " + resource("small.png", 1) + ", \"ballPressedData\": " +
                              resource("big.png", 1) + ", \"ballDisabledData\": " + resource("box.png", 0) +
                              ", \"percent\": 30, \"progressBarData\": " + resource("bar.png", 0)));
    const std::string field = node(
        "TextField", options("field", 9,
                             "\"placeHolder\": \"type\", \"text\": \"secret words\", \"fontSize\": 15, "
                             "\"fontName\": \"Arial\", \"touchSizeWidth\": 70, \"touchSizeHeight\": 35, "
                             "\"maxLengthEnable\": true, \"maxLength\": 6, \"passwordEnable\": true, "
                             "\"passwordStyleText\": \"#\""));
    const std::string scroll = node(
        "ScrollView",
        options("scroll", 10, kLayoutKeys + ", \"innerWidth\": 300, \"innerHeight\": 500, \"direction\": 3, "
                                            "\"bounceEnable\": true", 200, 100),
        node("Label", options("inner label", 11, "\"touchScaleEnable\": false, \"text\": \"in\", \"fontSize\": 12, "
                                                 "\"fontName\": \"g.ttf\", \"areaWidth\": 0, \"areaHeight\": 0, "
                                                 "\"hAlignment\": 0, \"vAlignment\": 0")) +
            ", " + imageView);
    const std::string item = node("Button", options("item", 12, "\"scale9Enable\": false, \"normalData\": " +
                                                                   resource("box.png", 0) + ", \"text\": \"it\", "
                                                                   "\"textColorR\": 9, \"textColorG\": 9, "
                                                                   "\"textColorB\": 9, \"fontSize\": 10, "
                                                                   "\"fontName\": \"Arial\""));
    const std::string list = node(
        "ListView",
        options("list", 13, kLayoutKeys + ", \"innerWidth\": 200, \"innerHeight\": 300, \"direction\": 1, "
                                          "\"bounceEnable\": false, \"gravity\": 2, \"itemMargin\": 5", 200, 100),
        item + ", " + item + ", " + item);
    const std::string page = node("Panel", options("page", 14, kLayoutKeys, 200, 100));
    const std::string pages = node(
        "PageView", options("pages", 15, kLayoutKeys, 200, 100), page + ", " + page);
    const std::string root = node("Panel", options("root", 16, kLayoutKeys, 480, 320),
                                  button + ", " + checkBox + ", " + imageView + ", " + label + ", " + atlas + ", " +
                                      bmFont + ", " + bar + ", " + slider + ", " + field + ", " + scroll + ", " +
                                      list + ", " + pages);
    return "{\"version\": \"1.6.0.0\", \"textures\": [], \"designWidth\": 480, \"designHeight\": 320, "
           "\"widgetTree\": " + root + "}";
}

class FormParityTest : public ReaderFixture
{
protected:
    ui::Widget* loadJson(const std::string& name, const std::string& json)
    {
        dir.write(name, json);
        return GUIReader::shareReader()->widgetFromJsonFile(name.c_str());
    }
    ui::Widget* loadBinary(const std::string& name, const std::string& json)
    {
        dir.write(name, CsbWriter::fromJson(json));
        return GUIReader::shareReader()->widgetFromBinaryFile(name.c_str());
    }
};

TEST_F(FormParityTest, EveryKindLoadsTheSameFromBothForms)
{
    const std::string doc = parityDocument();
    ui::Widget* fromJsonFile = loadJson("parity.json", doc);
    ui::Widget* fromBinaryFile = loadBinary("parity.csb", doc);
    ASSERT_NE(nullptr, fromJsonFile);
    ASSERT_NE(nullptr, fromBinaryFile);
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
        if (w.compare(0, 2, "P/") == 0 || w.find("=P/") != std::string::npos)
            w.replace(w.find("P/"), 2, prefix);
        EXPECT_NE(std::string::npos, dump.find(w)) << word;
    }
}

// Where the two forms differ on purpose.
TEST_F(FormParityTest, IntendedDifferences)
{
    const std::string tail = ", \"designWidth\": 480, \"designHeight\": 320, \"widgetTree\": ";
    const struct
    {
        const char* what;
        std::string json;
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
    ASSERT_NE(nullptr, loadJson("late.json", late));
    ASSERT_NE(nullptr, loadBinary("late.csb", late));
    EXPECT_EQ("(300, 200)", str(GUIReader::shareReader()->getFileDesignSize("late.json")));
    EXPECT_EQ(str(director->getWinSize()), str(GUIReader::shareReader()->getFileDesignSize("late.csb")));
}

}  // namespace
