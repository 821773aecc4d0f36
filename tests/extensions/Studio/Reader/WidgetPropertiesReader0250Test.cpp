/*
 * Reads options written with the old key names and compares each resulting widget with a list of
 * expected words. The first test turns a table into one file text, puts a widget for each row
 * under a single panel root and loads the file through GUIReader, so the child index is what links
 * a widget to its row. The second test calls one setter directly, with the content scale factor
 * changed around that call. An expectation names just the properties its row is about, parted by
 * "|".
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/Reader/WidgetPropertiesReader0250.h"
#include "tests/extensions/Studio/Reader/WidgetReader/ReaderFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// TEST_F takes the suite name from this class, so the tests get a suite of their own while all
// set-up stays in ReaderFixture.
class WidgetPropertiesReader0250Test : public ReaderFixture
{
};

// One old-format file with a widget of every old kind under a panel, loaded with the old
// version and without a version: plain image names, the merged-texture flag, the old defaults.
TEST_F(WidgetPropertiesReader0250Test, OldFilesReadEveryKindWithTheOldKeys)
{
    // useMergedTexture decides how a named image is expected: with it the plain name and @1, as in
    // normal=big.png@1, without it the directory prefix and @0, as in normal=P/box.png@0. Some
    // keys act only together with others: the Slider's length of 100 gives custom=(100, 0) when a
    // bar image is named but (0, 0) when none is, and a LabelAtlas without startCharMap gets no
    // character map.
    const struct
    {
        // Goes into the file as it stands, so old kind names can be used. TextButton is expected
        // to come out as a Button, TextArea as a Label, Panel as a Layout and DragPanel as a
        // ScrollView.
        const char* classname;
        // Pasted unparsed into the file text, so it must be a valid JSON object by itself; one
        // broken row would spoil the whole document, not just its own widget.
        const char* options;
        // Absent colour channels fall back to different values: textColorG 5 alone expects
        // rgb(255,5,255), bgColorR 5 alone expects rgb(5,0,0). A direction of 2.7 is cut to 2. The
        // TextField row that enables the maximum without giving a length expects max=1,0 and an
        // empty text, since a limit of 0 leaves nothing of "ab".
        const char* expect;
    } cases[] = {
        {"Button", R"({"useMergedTexture": true, "normal": "big.png", "pressed": "small.png", "disabled": "big.png",
                       "scale9Enable": true, "capInsetsX": 2, "scale9Width": 30, "scale9Height": 20, "textColorG": 5,
                       "fontSize": 9})",
         "normal=big.png@1|pressed=small.png@1|disabled=big.png@1|caps=[2,0,0,0]|size=(30, 20)|"
         "titleColor=rgb(255,5,255)|fontSize=9|fontName=Helvetica"},
        {"TextButton", R"({"normal": "box.png", "text": "ok", "scale9Enable": true, "scale9Width": 30})",
         "Button|normal=P/box.png@0|title=ok|fontSize=12"},
        {"CheckBox", R"({"useMergedTexture": true, "backGroundBox": "big.png", "backGroundBoxSelected": "small.png",
                         "frontCross": "small.png", "backGroundBoxDisabled": "big.png", "frontCrossDisabled": "small.png"})",
         "box=big.png@1|boxSelected=small.png@1|cross=small.png@1|boxDisabled=big.png@1|crossDisabled=small.png@1"},
        {"CheckBox", R"({"backGroundBox": "box.png"})", "box=P/box.png@0|crossDisabled=@0"},
        {"ImageView", R"({"useMergedTexture": true, "fileName": "big.png", "scale9Enable": true, "scale9Width": 30})",
         "texture=big.png@1|scale9=1|custom=(0, 0)"},
        {"ImageView", R"({"fileName": "box.png", "scale9Enable": true, "scale9Width": 30, "scale9Height": 20,
                          "capInsetsY": 4})",
         "texture=P/box.png@0|size=(30, 20)|caps=[0,4,0,0]"},
        {"Label", R"({"fontName": "a.ttf", "fontSize": 9})", "text=|fontName=a.ttf|fontSize=9"},
        {"TextArea", R"({"text": "hi", "hAlignment": 2})", "Label|text=hi|align=2,0"},
        {"LabelAtlas", R"({"stringValue": "12", "charMapFile": "digits.png", "itemWidth": 12, "itemHeight": 20,
                           "startCharMap": "0"})",
         "text=12|charMap=P/digits.png|cell=12x20|start=0"},
        {"LabelAtlas", R"({"stringValue": "12", "charMapFile": "digits.png", "itemWidth": 12, "itemHeight": 20})",
         "charMap="},
        {"LabelAtlas", R"({"stringValue": "12", "charMapFile": "", "itemWidth": 12, "itemHeight": 20, "startCharMap": "0"})",
         "charMap="},
        {"LabelBMFont", R"({"fileName": "one.fnt"})", "font=P/one.fnt|text="},
        {"LabelBMFont", R"({"text": "A"})", "font=|text=A"},
        {"LoadingBar", R"({"useMergedTexture": true, "texture": "big.png"})", "texture=big.png@1|percent=0"},
        {"LoadingBar", R"({"texture": "bar.png", "percent": 30, "direction": 1})",
         "texture=P/bar.png@0|percent=30|direction=1"},
        {"Slider", R"({"useMergedTexture": true, "barFileName": "big.png", "ballNormal": "small.png",
                       "ballPressed": "small.png", "ballDisabled": "small.png", "progressBarFileName": "big.png",
                       "percent": 20})",
         "bar=big.png@1|ball=small.png@1|ballPressed=small.png@1|ballDisabled=small.png@1|progress=big.png@1|percent=20"},
        {"Slider", R"({"barTextureScale9Enable": true, "length": 100})", "scale9=1|bar=@0|custom=(0, 0)"},
        {"Slider", R"({"barTextureScale9Enable": true, "length": 100, "barFileName": "bar.png"})",
         "bar=P/bar.png@0|custom=(100, 0)"},
        {"TextField", "{}", "text=|placeHolder=input words here|fontName=Thonburi|max=0,0"},
        {"TextField", R"({"maxLengthEnable": true, "passwordEnable": true, "passwordStyleText": "#", "text": "ab"})",
         "text=|max=1,0|password=1,#"},
        {"Panel", R"({"backGroundImage": "box.png", "backGroundScale9Enable": true, "capInsetsX": 3, "colorR": 1,
                      "colorG": 2})",
         "Layout|colorType=0|image=P/box.png@0|bg9=1|imageCaps=[3,0,0,0]|color=rgb(1,2,255)|anchor=(0, 0)"},
        {"Panel", R"({"useMergedTexture": true, "backGroundImage": "big.png", "colorType": 1, "bgColorR": 5,
                      "clipAble": true})",
         "image=big.png@1|colorType=1|bg=rgb(5,0,0)|bgOpacity=0|clip=1"},
        {"DragPanel", R"({"width": 100, "height": 50, "clipAble": false})",
         "ScrollView|direction=0|inner=(100, 50)|clip=1"},
        {"ScrollView", R"({"innerWidth": 100, "innerHeight": 200, "direction": 2.7, "bounceEnable": true})",
         "inner=(100, 200)|direction=2|bounce=1"},
    };
    // Child nodes in table order; the check after the load relies on that order.
    std::string children;
    for (const auto& c : cases)
    {
        // The separator goes in front of each child but the first, because JSON allows no trailing
        // comma. Wrapping it in std::string makes the sum a string concatenation; two bare
        // literals cannot be added.
        children += std::string(children.empty() ? "" : ", ") + "{\"classname\": \"" + c.classname +
                    "\", \"options\": " + c.options + "}";
    }
    const std::string tree = "{\"classname\": \"Panel\", \"options\": {}, \"children\": [" + children + "]}";
    // The version fragment brings its own trailing comma, so the empty string of the second pass
    // also leaves valid JSON. Both passes expect the same words, which ties files without a
    // version to the old rules.
    for (const char* version : {"\"version\": \"0.2.4.9\", ", ""})
    {
        // Both passes use the same file name, so the text has to be written anew before each load.
        dir.write("old.json", std::string("{") + version + "\"designWidth\": 480, \"designHeight\": 320, \"widgetTree\": " +
                                  tree + "}");
        ui::Widget* root = GUIReader::shareReader()->widgetFromJsonFile("old.json");
        ASSERT_NE(nullptr, root) << version;
        // Fatal because the loop pairs child i with row i: a dropped or extra child would compare
        // widgets with the wrong rows or run past the end.
        ASSERT_EQ(sizeof cases / sizeof cases[0], root->getChildrenCount()) << version;
        for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        {
            // The version fragment, class name and options go along as a label, so a failure can
            // be traced to its pass and its row.
            expectWords(static_cast<ui::Widget*>(root->getChildren()->objectAtIndex(i)), cases[i].expect,
                        std::string(version) + cases[i].classname + " " + cases[i].options);
        }
    }
}

// With a factor of 2 an item of 24 x 20 in the file is expected as a cell of 12 x 10: both sides
// are divided by the factor.
TEST_F(WidgetPropertiesReader0250Test, CharMapCellsFollowTheContentScaleFactor)
{
    const std::string options =
        R"({"stringValue": "1", "charMapFile": "digits.png", "itemWidth": 24, "itemHeight": 20, "startCharMap": "0"})";
    rapidjson::Document doc;
    ASSERT_TRUE(DictionaryHelper::parseJson(doc, options.data(), options.size()));
    // This reader has loaded no file and so has no directory, which is why the expected map name
    // is a bare digits.png without the P/ prefix.
    WidgetPropertiesReader0250 reader;
    director->setContentScaleFactor(2.0f);
    ui::Widget* atlas = make("LabelAtlas");
    reader.setPropsForLabelAtlasFromJsonDictionary(atlas, doc);
    // Put back before the check, so the cell compared there is the one the setter stored under
    // factor 2, and the raised factor does not stay on the director.
    director->setContentScaleFactor(1.0f);
    expectWords(atlas, "charMap=digits.png|cell=12x10", options);
}

}  // namespace
