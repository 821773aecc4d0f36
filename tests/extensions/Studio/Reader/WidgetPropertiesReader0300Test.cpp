/*
 * Calls two setters of the old interpreter directly, without loading a tree, and compares the
 * widgets with expected words. Each table row names the setter to run, so a setter can also meet a
 * widget of another kind. One reader serves all rows, and it has to be given its directory before
 * the first row that names an image file. The widgets start with a known size, rotation and scale,
 * which shows what a setter overwrites and what it leaves alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "extensions/Studio/Reader/WidgetPropertiesReader0300.h"
#include "tests/extensions/Studio/Reader/WidgetReader/ReaderFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

class WidgetPropertiesReader0300Test : public ReaderFixture
{
};

// The interpreter's own scroll-view and list-view setters, which its tree walk leaves to the
// kind readers: the old layout keys, the old defaults, and common keys without the size.
TEST_F(WidgetPropertiesReader0300Test, OwnScrollAndListSettersReadTheOldKeys)
{
    // A pointer to member lets the table pick the setter; this works because both setters share
    // one signature.
    typedef void (WidgetPropertiesReader0300::*Setter)(ui::Widget*, const rapidjson::Value&);
    const Setter scroll = &WidgetPropertiesReader0300::setPropsForScrollViewFromJsonDictionary;
    const Setter list = &WidgetPropertiesReader0300::setPropsForListViewFromJsonDictionary;
    const struct
    {
        const char* classname;
        // One row runs the scroll-view setter on a ListView, where direction 2 must also show up
        // as layoutType=2.
        Setter setter;
        const char* options;
        // An absent inner size falls back to the view's own, so empty options expect inner=(480,
        // 320). Width and height of 10 leave the size alone, while scaleX 0.5 changes one axis
        // only and gives (0.5, 2). The list setter expects bounce=0 even with bounceEnable true,
        // and out-of-range values fall back: gravity 9 to 0, direction 5 to 1.
        const char* expect;
    } cases[] = {
        // The view is 480 x 320, rotated by 30 and scaled by 2 beforehand.
        {"ScrollView", scroll, "{}",
         "inner=(480, 320)|direction=0|bounce=0|colorType=0|size=(480, 320)|rotation=30|scale=(2, 2)|"
         "name=default|anchor=(0, 0)"},
        {"ScrollView", scroll,
         R"({"innerWidth": 600, "innerHeight": 900, "direction": 2.7, "bounceEnable": true, "width": 10,
             "height": 10, "scaleX": 0.5, "rotation": 0, "colorType": 1, "bgColorR": 5, "backGroundImage": "box.png",
             "opacity": 9, "colorG": 7, "tag": 4, "actiontag": 6})",
         "inner=(600, 900)|direction=2|bounce=1|size=(480, 320)|scale=(0.5, 2)|rotation=0|colorType=1|"
         "bg=rgb(5,0,0)|bgOpacity=0|image=P/box.png@0|opacity=9|color=rgb(255,7,255)|tag=4|actionTag=6"},
        {"ScrollView", scroll, R"({"clipAble": false, "useMergedTexture": true, "backGroundImage": "big.png"})",
         "clip=1|image=big.png@1"},
        {"ListView", scroll, R"({"direction": 2, "innerWidth": 800})", "ListView|direction=2|layoutType=2|inner=(800, 320)"},
        {"ListView", list, "{}", "inner=(480, 320)|direction=1|gravity=0|margin=0|bounce=0|size=(480, 320)"},
        {"ListView", list,
         R"({"innerWidth": 500, "innerHeight": 700, "direction": 2, "gravity": 4, "itemMargin": 3.5,
             "bounceEnable": true, "colorType": 2, "bgStartColorG": 8, "name": "items"})",
         "inner=(500, 700)|direction=2|layoutType=2|gravity=4|margin=3.5|bounce=0|colorType=2|start=rgb(0,8,0)|"
         "name=items"},
        {"ListView", list, R"({"gravity": 9, "direction": 5})", "gravity=0|direction=1"},
    };
    // A load sets the interpreter's own directory, the prefix of its image files.
    WidgetPropertiesReader0300 reader;
    rapidjson::Document file;
    ASSERT_TRUE(DictionaryHelper::parseJson(file, "{}", 2));
    // Called for its side effect only, with an empty object as the file. Without it the expected
    // P/box.png would lack its directory.
    reader.createWidget(file, prefix.c_str(), "file.json");
    for (const auto& c : cases)
    {
        rapidjson::Document doc;
        ASSERT_TRUE(DictionaryHelper::parseJson(doc, c.options, std::strlen(c.options))) << c.options;
        ui::Widget* widget = make(c.classname);
        widget->setSize(CCSizeMake(480, 320));
        // A start value other than the default separates two cases: empty options must keep 30,
        // while an explicit rotation of 0 must still be applied.
        widget->setRotation(30);
        widget->setScale(2);
        (reader.*c.setter)(widget, doc);
        expectWords(widget, c.expect, std::string(c.classname) + " " + c.options);
        // The actiontag key may end up in the widget's action tag only; no object may be left
        // attached to the widget.
        EXPECT_EQ(nullptr, widget->getUserObject()) << "no timeline tag: " << c.options;
    }
}

}  // namespace
