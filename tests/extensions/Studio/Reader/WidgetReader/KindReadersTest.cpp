/*
 * Runs the reader of one widget kind at a time over small sets of options, in JSON or in binary
 * form, and compares the widget with expected words. A row carries its form as a flag; check uses
 * it to choose between the two read helpers and passes the widget on for comparison. The defaults
 * test works differently: it reads empty options in both forms and compares the whole dump of the
 * kind. The last test feeds in damaged values and also looks at the asserts recorded meanwhile.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/Studio/Reader/WidgetPropertiesReader0300.h"
#include "tests/extensions/Studio/Reader/WidgetReader/ReaderFixture.h"

using namespace lantern;
using namespace lantern::test;

namespace {

// Options read in one form, and the words the widget's dump must then hold.
struct Case
{
    // The widget kind itself, so Layout here where the tree of a stored file says Panel.
    const char* classname;
    // The same key can end differently in the two forms: fontName Arial stays Arial in JSON and
    // becomes P/Arial in binary.
    bool binary;
    // Written as JSON text for both forms. In binary rows the order of the keys matters, because
    // they take effect in the order in which they are stored; swapping maxLength and
    // maxLengthEnable in a TextField changes the expected text.
    const char* options;
    // Parts are separated by "|", and a property that is not named is not checked. P/ in front of
    // a file name stands for the fixture's directory prefix.
    const char* expect;
};

class KindReadersTest : public ReaderFixture
{
protected:
    // Does the work for the overload below. Kind, form and options are joined into the label, so a
    // failure points to its row even though a whole table runs in one test.
    void check(const Case* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const Case& c = cases[i];
            ui::Widget* w = c.binary ? fromBinary(c.classname, c.options) : fromJson(c.classname, c.options);
            expectWords(w, c.expect, std::string(c.classname) + (c.binary ? " binary " : " json ") + c.options);
        }
    }
    // Takes the array by reference so that N is deduced and a new row needs no count to be
    // updated; a plain pointer would have lost the length. The call inside passes two arguments
    // and therefore reaches the other overload instead of itself.
    template <size_t N>
    void check(const Case (&cases)[N])
    {
        check(cases, N);
    }
};

// What each kind's reader gives a widget whose options hold none of the kind's keys.
TEST_F(KindReadersTest, DefaultsOfEveryKindInBothForms)
{
    // Dumps of the kind's own properties; common ones such as size, name and anchor are not part
    // of them. Each text starts with a space because the comparison below is exact.
    const struct
    {
        const char* classname;
        // PageView is the one kind here whose plain colour and gradient end differ,
        // rgb(150,150,100) against rgb(255,150,100), so the two need separate defaults. In Layout,
        // ScrollView and ListView the two are equal.
        const char* json;
        // Without keys the binary result often differs from the JSON one: PageView, ScrollView and
        // ListView expect clip=1 instead of 0, a LoadingBar stands at 0 percent instead of 100,
        // and a Button has font size 12 instead of 14.
        const char* binary;
    } cases[] = {
        {"Layout",
         " clip=0 bg9=0 colorType=1 bg=rgb(150,200,255) start=rgb(255,255,255) end=rgb(150,200,255) vector=(0, -0.5) bgOpacity=100 image=@0 imageCaps=[0,0,0,0] imageColor=rgb(255,255,255) imageOpacity=255 layoutType=0",
         " clip=0 bg9=0 colorType=0 bg=rgb(0,0,0) start=rgb(0,0,0) end=rgb(0,0,0) vector=(0, 0) bgOpacity=0 image=@0 imageCaps=[0,0,0,0] imageColor=rgb(255,255,255) imageOpacity=255 layoutType=0"},
        {"PageView",
         " clip=0 bg9=0 colorType=1 bg=rgb(150,150,100) start=rgb(255,255,255) end=rgb(255,150,100) vector=(0, -0.5) bgOpacity=100 image=@0 imageCaps=[0,0,0,0] imageColor=rgb(255,255,255) imageOpacity=255 layoutType=0 pages=0",
         " clip=1 bg9=0 colorType=0 bg=rgb(0,0,0) start=rgb(0,0,0) end=rgb(0,0,0) vector=(0, 0) bgOpacity=0 image=@0 imageCaps=[0,0,0,0] imageColor=rgb(255,255,255) imageOpacity=255 layoutType=0 pages=0"},
        {"ScrollView",
         " clip=0 bg9=0 colorType=1 bg=rgb(255,150,100) start=rgb(255,255,255) end=rgb(255,150,100) vector=(0, -0.5) bgOpacity=100 image=@0 imageCaps=[0,0,0,0] imageColor=rgb(255,255,255) imageOpacity=255 layoutType=0 inner=(200, 200) direction=1 bounce=0",
         " clip=1 bg9=0 colorType=0 bg=rgb(0,0,0) start=rgb(0,0,0) end=rgb(0,0,0) vector=(0, 0) bgOpacity=0 image=@0 imageCaps=[0,0,0,0] imageColor=rgb(255,255,255) imageOpacity=255 layoutType=0 inner=(0, 0) direction=1 bounce=0"},
        {"ListView",
         " clip=0 bg9=0 colorType=1 bg=rgb(150,150,255) start=rgb(255,255,255) end=rgb(150,150,255) vector=(0, -0.5) bgOpacity=100 image=@0 imageCaps=[0,0,0,0] imageColor=rgb(255,255,255) imageOpacity=255 layoutType=2 inner=(200, 200) direction=2 bounce=0 gravity=3 margin=0 items=0",
         " clip=1 bg9=0 colorType=0 bg=rgb(0,0,0) start=rgb(0,0,0) end=rgb(0,0,0) vector=(0, 0) bgOpacity=0 image=@0 imageCaps=[0,0,0,0] imageColor=rgb(255,255,255) imageOpacity=255 layoutType=0 inner=(0, 0) direction=1 bounce=0 gravity=2 margin=0 items=0"},
        {"LoadingBar",
         " texture=@0 scale9=0 caps=[0,0,0,0] direction=0 percent=100",
         " texture=@0 scale9=0 caps=[0,0,0,0] direction=0 percent=0"},
        {"Button",
         " scale9=0 normal=@0 pressed=@0 disabled=@0 caps=[0,0,0,0] title= titleColor=rgb(255,255,255) fontSize=14 fontName=微软雅黑",
         " scale9=0 normal=@0 pressed=@0 disabled=@0 caps=[0,0,0,0] title= titleColor=rgb(255,255,255) fontSize=12 fontName=Helvetica"},
        {"ImageView",
         " texture=@0 scale9=0 caps=[0,0,0,0]",
         " texture=@0 scale9=0 caps=[0,0,0,0]"},
        {"Slider",
         " scale9=0 bar=@0 ball=@0 ballPressed=@0 ballDisabled=@0 progress=@0 percent=0",
         " scale9=0 bar=@0 ball=@0 ballPressed=@0 ballDisabled=@0 progress=@0 percent=0"},
        {"Label",
         " text=Text Label fontSize=20 fontName=微软雅黑 touchScale=0 area=(0, 0) align=0,0",
         " text= fontSize=10 fontName=Thonburi touchScale=0 area=(0, 0) align=0,0"},
        {"LabelAtlas",
         " text= charMap= cell=0x0 start=",
         " text= charMap= cell=0x0 start="},
        {"LabelBMFont",
         " font= text=Text Label",
         " font= text="},
        {"TextField",
         " placeHolder=inputs words here text=Text Field fontSize=20 fontName=微软雅黑 touchSize=(0, 0) max=0,0 password=0,",
         " placeHolder=input words here text= fontSize=20 fontName=Thonburi touchSize=(0, 0) max=0,0 password=0,"},
        {"CheckBox",
         " box=@0 boxSelected=@0 cross=@0 boxDisabled=@0 crossDisabled=@0 selected=0",
         " box=@0 boxSelected=@0 cross=@0 boxDisabled=@0 crossDisabled=@0 selected=0"},
    };
    for (const auto& c : cases)
    {
        // One shared reader per kind, found by the name the tree walks ask for.
        ASSERT_NE(nullptr, readerOf(c.classname)) << c.classname;
        // Two lookups must give the same object. Anything a reader kept from one widget would
        // therefore be seen by the next widget of that kind.
        EXPECT_EQ(readerOf(c.classname), readerOf(c.classname));
        // The name is worked out from the widget passed in, so a Slider must yield SliderReader;
        // any other text would lead the lookup to a different reader.
        EXPECT_EQ(std::string(c.classname) + "Reader",
                  extension::WidgetPropertiesReader0300().getWidgetReaderClassName(make(c.classname)));
        // Compares the whole text, so the order and spacing of the dump count as well; a property
        // added to the dump has to be added to the rows of the table too.
        EXPECT_EQ(c.json, dumpKind(fromJson(c.classname, "{}"))) << c.classname;
        EXPECT_EQ(c.binary, dumpKind(fromBinary(c.classname, "{}"))) << c.classname;
    }
}

// Colour and opacity values are cut to one byte: a bgColorOpacity of 300 is expected as 300 - 256
// = 44, a bgColorR of 260 as 4. Channels that are not given take the JSON default, as in
// start=rgb(1,255,255), but stay 0 in the binary row, as in bg=rgb(4,0,0). In JSON the cap insets
// count only with scale-9 on: off, they remain [0,0,0,0] whatever the keys say; on, width and
// height default to 1.
TEST_F(KindReadersTest, LayoutKeys)
{
    // adaptScreen overrides the given 10 x 10 with 480 x 320. The common colour and opacity must
    // also reach the background image, so opacity 9 is expected both as opacity and as
    // imageOpacity. Resource type 0 puts the directory in front of the path, type 1 keeps the
    // plain name, and type 2 loads nothing.
    const Case cases[] = {
        {"Layout", false, R"({"adaptScreen": true, "width": 10, "height": 10})", "custom=(480, 320)"},
        {"Layout", false, R"({"capInsetsX": 5, "capInsetsWidth": 7})", "bg9=0|imageCaps=[0,0,0,0]"},
        {"Layout", false, R"({"backGroundScale9Enable": true})", "bg9=1|imageCaps=[0,0,1,1]"},
        {"Layout", false, R"({"colorType": 2, "bgStartColorR": 1, "bgEndColorB": 2, "vectorX": 1, "bgColorOpacity": 300})",
         "colorType=2|start=rgb(1,255,255)|end=rgb(150,200,2)|vector=(1, -0.5)|bgOpacity=44"},
        {"Layout", false, R"({"backGroundImageData": {"path": "big.png", "resourceType": 1}, "colorR": 1, "colorG": 2,
                              "colorB": 3, "opacity": 9, "layoutType": 3})",
         "image=big.png@1|imageColor=rgb(1,2,3)|imageOpacity=9|layoutType=3|color=rgb(1,2,3)|opacity=9"},
        {"Layout", false, R"({"backGroundImageData": {"path": "", "resourceType": 0}})", "image=@0"},
        {"Layout", false, R"({"backGroundImageData": {"path": "big.png", "resourceType": 2}})", "image=@0"},
        // The image met before the scale-9 switch is reloaded into the new renderer.
        {"Layout", true, R"({"backGroundImageData": {"path": "box.png", "plistFile": "", "resourceType": 0},
                             "backGroundScale9Enable": true, "capInsetsX": 3, "colorR": 5, "opacity": 7})",
         "bg9=1|image=P/box.png@0|imageCaps=[3,0,0,0]|imageColor=rgb(5,255,255)|imageOpacity=7"},
        {"Layout", true, R"({"colorType": 1, "bgColorR": 260, "layoutType": 1, "clipAble": true})",
         "colorType=1|bg=rgb(4,0,0)|layoutType=1|clip=1"},
        {"PageView", false, R"({"bgColorG": 1})", "bg=rgb(150,1,100)|end=rgb(255,150,100)"},
    };
    // The PageView row at the end changes green in the plain colour alone; the gradient end has to
    // keep its own default.
    check(cases);
}

// The inner size does not stay below the view: a 480 x 320 view without inner keys expects (480,
// 320) and not the JSON default of 200 x 200. A binary row that gives only innerWidth 800 likewise
// expects the view's 320 as height.
TEST_F(KindReadersTest, ScrollAndListViewKeys)
{
    // Fractions are cut off, so direction 1.9 reads as 1. Values such as 1e30 have to be caught
    // before the conversion, because C++ leaves the result undefined when a floating-point number
    // does not fit the int. In a list view the direction also fixes the layout type, 1 with 1 and
    // 2 with 2; gravity 5 is kept while 9 gives 0.
    const Case cases[] = {
        {"ScrollView", false, R"({"width": 480, "height": 320})", "inner=(480, 320)|direction=1|bounce=0"},
        {"ScrollView", false, R"({"width": 480, "height": 320, "innerWidth": 480, "innerHeight": 1000, "direction": 1.9,
                                  "bounceEnable": true})",
         "inner=(480, 1000)|direction=1|bounce=1"},
        {"ScrollView", true, R"({"width": 480, "height": 320, "direction": 3, "innerWidth": 800})",
         "inner=(800, 320)|direction=3"},
        // Numbers out of the int range and names outside the enumeration read as none.
        {"ScrollView", false, R"({"direction": 1e30})", "direction=0"},
        {"ScrollView", true, R"({"direction": "99999999999"})", "direction=0"},
        {"ListView", false, R"({"direction": 1, "gravity": 5, "itemMargin": 4})",
         "direction=1|gravity=5|margin=4|layoutType=1"},
        {"ListView", true, R"({"direction": 2, "gravity": 9, "itemMargin": 5})",
         "direction=2|gravity=0|margin=5|layoutType=2"},
    };
    check(cases);
}

// Missing cap sizes are 1 in JSON and 0 in binary, so the same capInsetsY of 2 expects [0,2,1,1]
// in one form and [0,2,0,0] in the other.
TEST_F(KindReadersTest, LoadingBarKeys)
{
    // In JSON a scale-9 bar takes its size from width and height, (0, 0) when they are absent. The
    // last row stores percent ahead of the texture, so the 30 must survive the loading of the
    // image.
    const Case cases[] = {
        {"LoadingBar", false, R"({"scale9Enable": true, "capInsetsY": 2})", "scale9=1|caps=[0,2,1,1]|size=(0, 0)"},
        {"LoadingBar", false, R"({"scale9Enable": true, "width": 50, "height": 10})", "size=(50, 10)"},
        {"LoadingBar", true, R"({"scale9Enable": true, "capInsetsY": 2})", "scale9=1|caps=[0,2,0,0]"},
        {"LoadingBar", false, R"({"textureData": {"path": "bar.png", "resourceType": 0}, "direction": 1, "percent": 30})",
         "texture=P/bar.png@0|direction=1|percent=30"},
        {"LoadingBar", true, R"({"percent": 30, "textureData": {"path": "big.png", "plistFile": "", "resourceType": 1},
                                 "direction": 1})",
         "texture=big.png@1|direction=1|percent=30"},
    };
    check(cases);
}

// Each of the three images has its own resource type, so a file and a merged image can be mixed in
// one button. A text colour of 300 is cut to 44 like the other colours, and a text that is a
// number leaves the title empty.
TEST_F(KindReadersTest, ButtonKeys)
{
    // The size rules differ by form. In JSON, scale9Width 50 without a height leaves the size at
    // (20, 10), and 50 with 30 gives (50, 30). In binary, the width alone is enough and the
    // missing height counts as 0, giving (50, 0); with scale-9 off the same key changes nothing
    // and (20, 10) stays.
    const Case cases[] = {
        {"Button", false, R"({"normalData": {"path": "box.png", "resourceType": 0},
                              "pressedData": {"path": "big.png", "resourceType": 1},
                              "disabledData": {"path": "", "resourceType": 0}})",
         "normal=P/box.png@0|pressed=big.png@1|disabled=@0"},
        {"Button", false, R"({"ignoreSize": false, "width": 20, "height": 10, "scale9Enable": true, "scale9Width": 50,
                              "capInsetsX": 2})",
         "scale9=1|caps=[2,0,0,0]|size=(20, 10)"},
        {"Button", false, R"({"scale9Enable": true, "scale9Width": 50, "scale9Height": 30, "text": "go",
                              "textColorR": 300, "fontSize": 9, "fontName": "Arial"})",
         "size=(50, 30)|title=go|titleColor=rgb(44,255,255)|fontSize=9|fontName=Arial"},
        {"Button", false, R"({"text": 5})", "title="},
        // Without a scale-9 size in the file a binary scale-9 button keeps its size.
        {"Button", true, R"({"ignoreSize": 0, "width": 20, "height": 10, "scale9Enable": 1, "capInsetsX": 2})",
         "scale9=1|caps=[2,0,0,0]|size=(20, 10)"},
        {"Button", true, R"({"ignoreSize": 0, "width": 20, "height": 10, "scale9Enable": 1, "scale9Width": 50})",
         "size=(50, 0)"},
        {"Button", true, R"({"ignoreSize": 0, "width": 20, "height": 10, "scale9Width": 50, "textColorG": 1,
                             "text": "go", "fontSize": 9, "fontName": "Arial"})",
         "scale9=0|size=(20, 10)|titleColor=rgb(255,1,255)|title=go|fontSize=9|fontName=Arial"},
    };
    check(cases);
}

// Scale-9 without any size expects 80 x 80 in JSON, with cap insets of [0,0,1,1]; the binary row
// expects insets of zero.
TEST_F(KindReadersTest, ImageViewKeys)
{
    // A resource node without a path is expected to load nothing, the same outcome as having no
    // node at all.
    const Case cases[] = {
        {"ImageView", false, R"({"scale9Enable": true})", "scale9=1|size=(80, 80)|caps=[0,0,1,1]"},
        {"ImageView", false, R"({"fileNameData": {"path": "box.png", "resourceType": 0}, "scale9Enable": true,
                                 "scale9Width": 30, "scale9Height": 20, "capInsetsX": 1})",
         "texture=P/box.png@0|size=(30, 20)|caps=[1,0,1,1]"},
        {"ImageView", false, R"({"fileNameData": {"resourceType": 0}})", "texture=@0"},
        // The scale-9 size keys act at once; the common size applied after the walk stays.
        {"ImageView", true, R"({"ignoreSize": 0, "width": 30, "height": 20, "scale9Width": 50})", "size=(30, 20)"},
        {"ImageView", true, R"({"fileNameData": {"path": "big.png", "plistFile": "", "resourceType": 1},
                                "scale9Enable": 1})",
         "texture=big.png@1|scale9=1|caps=[0,0,0,0]"},
    };
    check(cases);
}

// A scale-9 slider with a bar but no length expects the JSON default of 290 as its width; the
// binary form has no such default and ends at (0, 0).
TEST_F(KindReadersTest, SliderKeys)
{
    // The binary row that gives percent 40 stores it before the images, so the value has to
    // outlast their loading. Each ball state is read from its own key, and naming one does not
    // fill in the others.
    const Case cases[] = {
        {"Slider", false, R"({"scale9Enable": true, "barFileNameData": {"path": "bar.png", "resourceType": 0}})",
         "scale9=1|bar=P/bar.png@0|custom=(290, 0)"},
        {"Slider", true, R"({"scale9Enable": 1, "barFileNameData": {"path": "bar.png", "plistFile": "", "resourceType": 0}})",
         "scale9=1|custom=(0, 0)"},
        {"Slider", true, R"({"percent": 40, "barFileNameData": {"path": "bar.png", "plistFile": "", "resourceType": 0},
                             "ballNormalData": {"path": "small.png", "plistFile": "", "resourceType": 1},
                             "progressBarData": {"path": "bar.png", "plistFile": "", "resourceType": 0}})",
         "percent=40|ball=small.png@1|progress=P/bar.png@0"},
        {"Slider", false, R"({"percent": 140, "ballPressedData": {"path": "small.png", "resourceType": 1},
                              "ballDisabledData": {"path": "box.png", "resourceType": 0}})",
         "ballPressed=small.png@1|ballDisabled=P/box.png@0"},
    };
    check(cases);
}

// In JSON a font name counts as a file when it ends in .ttf, whatever the letter case, and then
// gets the directory prefix. The ending decides, not the mere presence: title.ttf.bak stays as it
// is. The binary form adds the prefix to any name here, even to Arial.
TEST_F(KindReadersTest, LabelKeys)
{
    // The two alignments are read separately and the missing one stays 0: hAlignment 1 gives
    // align=1,0 and vAlignment 2 gives align=0,2.
    const Case cases[] = {
        {"Label", false, R"({"fontName": "a.ttf"})", "fontName=P/a.ttf"},
        {"Label", false, R"({"fontName": "b.TTF"})", "fontName=P/b.TTF"},
        {"Label", false, R"({"fontName": "c.Ttf"})", "fontName=P/c.Ttf"},
        {"Label", false, R"({"fontName": "Arial"})", "fontName=Arial"},
        {"Label", false, R"({"fontName": "title.ttf.bak"})", "fontName=title.ttf.bak"},
        {"Label", true, R"({"fontName": "Arial"})", "fontName=P/Arial"},
        {"Label", false, R"({"hAlignment": 1, "text": "hi", "fontSize": 7, "touchScaleEnable": true})",
         "align=1,0|text=hi|fontSize=7|touchScale=1"},
        {"Label", true, R"({"vAlignment": 2, "text": "hi", "fontSize": 7, "touchScaleEnable": 1})",
         "align=0,2|text=hi|fontSize=7|touchScale=1"},
    };
    check(cases);
}

// Missing JSON values are filled in once a map file is given: cells.png with just a start
// character expects the text 0123456789 and cells of 24 x 32. Only resource type 0 sets a map.
// Type 1 leaves it empty, yet the common keys still apply, as opacity 10 shows.
TEST_F(KindReadersTest, LabelAtlasKeys)
{
    // An itemWidth of 24.9 is cut to 24. The text goes in together with the map, so a binary row
    // without a map file expects an empty text although stringValue is 12.
    const Case cases[] = {
        {"LabelAtlas", false, R"({"charMapFileData": {"path": "cells.png", "resourceType": 0}, "startCharMap": "0"})",
         "text=0123456789|charMap=P/cells.png|cell=24x32|start=0"},
        {"LabelAtlas", false, R"({"charMapFileData": {"path": "digits.png", "resourceType": 1}, "opacity": 10})",
         "charMap=|opacity=10"},
        {"LabelAtlas", false, R"({"charMapFileData": {"path": "", "resourceType": 0}})", "charMap="},
        // The cells are remembered and set once, after the walk, whatever the key order.
        {"LabelAtlas", true, R"({"itemWidth": 24.9, "stringValue": "12", "startCharMap": "0", "itemHeight": 20,
                                 "charMapFileData": {"path": "digits.png", "plistFile": "", "resourceType": 0}})",
         "text=12|charMap=P/digits.png|cell=24x20|start=0"},
        {"LabelAtlas", true, R"({"stringValue": "12", "itemWidth": 12, "itemHeight": 20})", "charMap=|text="},
        {"LabelAtlas", true, R"({"charMapFileData": {"path": "digits.png", "plistFile": "", "resourceType": 1},
                                 "itemWidth": 12, "itemHeight": 20})",
         "charMap="},
    };
    check(cases);
    // Rows that end without a map must do so silently: a type of 1 or an empty path is accepted
    // input and may not raise an assert.
    EXPECT_TRUE(engine->asserts.empty());
}

// Type 0 loads the font and type 1 leaves it empty, but the text is applied either way. Without a
// text key the JSON form expects "Text Label".
TEST_F(KindReadersTest, LabelBMFontKeys)
{
    // The binary row stores the text before the font, so the size of (30, 14) for AAA shows that
    // the label is measured again once the font arrives.
    const Case cases[] = {
        {"LabelBMFont", false, R"({"fileNameData": {"path": "one.fnt", "resourceType": 0}})",
         "font=P/one.fnt|text=Text Label"},
        {"LabelBMFont", false, R"({"fileNameData": {"path": "one.fnt", "resourceType": 1}, "text": "AA"})",
         "font=|text=AA"},
        {"LabelBMFont", false, R"({"fileNameData": {"path": "", "resourceType": 0}})", "font="},
        {"LabelBMFont", true, R"({"text": "AAA", "fileNameData": {"path": "one.fnt", "plistFile": "", "resourceType": 0}})",
         "font=P/one.fnt|text=AAA|size=(30, 14)"},
    };
    check(cases);
}

// When the maximum is enabled without a length, JSON uses 10 and the twelve letters are cut to
// abcdefghij. A length without the switch is dropped, giving max=0,0. The password character
// follows the same pattern: "*" by default once enabled, and dropped in JSON while disabled,
// whereas the binary form stores it anyway as password=0,#.
TEST_F(KindReadersTest, TextFieldKeys)
{
    // JSON needs both touch size keys, so a width of 30 alone leaves (0, 0); the binary form takes
    // each key by itself and expects (0, 40). With the switch and the length stored ahead of the
    // text, abcdef is cut to abc.
    const Case cases[] = {
        {"TextField", false, R"({"maxLengthEnable": true, "text": "abcdefghijkl"})", "text=abcdefghij|max=1,10"},
        {"TextField", false, R"({"maxLength": 3, "text": "abcdef"})", "text=abcdef|max=0,0"},
        {"TextField", false, R"({"passwordEnable": true})", "password=1,*"},
        {"TextField", false, R"({"passwordStyleText": "#"})", "password=0,"},
        {"TextField", false, R"({"touchSizeWidth": 30})", "touchSize=(0, 0)"},
        {"TextField", false, R"({"touchSizeWidth": 30, "touchSizeHeight": 40, "placeHolder": "p", "fontSize": 9,
                                 "fontName": "Arial"})",
         "touchSize=(30, 40)|placeHolder=p|fontSize=9|fontName=Arial"},
        // Set while the maximum is off, the length cuts nothing; turning it on re-applies nothing.
        {"TextField", true, R"({"maxLength": 3, "text": "abcdef", "maxLengthEnable": 1})", "text=abcdef|max=1,3"},
        {"TextField", true, R"({"maxLengthEnable": 1, "maxLength": 3, "text": "abcdef"})", "text=abc|max=1,3"},
        {"TextField", true, R"({"touchSizeHeight": 40, "passwordStyleText": "#", "hAlignment": 2})",
         "touchSize=(0, 40)|password=0,#"},
    };
    check(cases);
}

// The five images are read from five keys, each with a resource type of its own, so P/box.png@0
// can stand beside big.png@1. An empty path leaves just that image at @0 and does not hold up the
// rest.
TEST_F(KindReadersTest, CheckBoxKeys)
{
    const Case cases[] = {
        {"CheckBox", false, R"({"frontCrossDisabledData": {"path": "big.png", "resourceType": 1},
                                "backGroundBoxData": {"path": "box.png", "resourceType": 0},
                                "frontCrossData": {"path": "", "resourceType": 0}})",
         "crossDisabled=big.png@1|box=P/box.png@0|cross=@0|selected=0"},
        // The cross is loaded first; the size is the background's in the end.
        {"CheckBox", true, R"({"frontCrossData": {"path": "small.png", "plistFile": "", "resourceType": 1},
                               "backGroundBoxData": {"path": "big.png", "plistFile": "", "resourceType": 1},
                               "backGroundBoxSelectedData": {"path": "box.png", "plistFile": "", "resourceType": 0},
                               "backGroundBoxDisabledData": {"path": "small.png", "plistFile": "", "resourceType": 1},
                               "frontCrossDisabledData": {"path": "small.png", "plistFile": "", "resourceType": 1}})",
         "cross=small.png@1|box=big.png@1|boxSelected=P/box.png@0|boxDisabled=small.png@1|crossDisabled=small.png@1|size=(40, 40)"},
    };
    check(cases);
}

// Damaged resource nodes and values of the wrong kind load nothing and never stop the read.
TEST_F(KindReadersTest, DamagedOptions)
{
    // Binary resource nodes are read by position. An array with just box.png therefore still loads
    // as a type 0 file, while a 7 in the third place is no usable type. In JSON a value of the
    // wrong kind acts like a missing key: fontSize "big" gives 20 and direction "x" gives the list
    // default 2. A gravity of -4 is a number, but outside the enumeration, so it gives 0 and not
    // the default 3. Neither "1e40" nor "nan" fits an int, so no map is set.
    const Case cases[] = {
        {"ImageView", true, R"({"fileNameData": ["box.png"]})", "texture=P/box.png@0"},
        {"ImageView", true, R"({"fileNameData": []})", "texture=@0"},
        {"ImageView", true, R"({"fileNameData": "box.png"})", "texture=@0"},
        {"Button", true, R"({"normalData": ["box.png", "", 7]})", "normal=@0"},
        {"ImageView", false, R"({"fileNameData": "box.png"})", "texture=@0"},
        {"ImageView", false, R"({"fileNameData": {"path": 5, "resourceType": "0"}})", "texture=@0"},
        {"Label", false, R"({"text": 5, "fontName": [1], "fontSize": "big"})", "text=Text Label|fontSize=20"},
        {"ListView", false, R"({"direction": "x", "gravity": -4})", "direction=2|gravity=0"},
        {"LabelAtlas", true, R"({"itemWidth": "1e40", "itemHeight": "nan", "stringValue": "1",
                                 "charMapFileData": {"path": "digits.png", "plistFile": "", "resourceType": 0}})",
         "charMap="},
        {"LoadingBar", true, R"({"percent": "-99999999999", "direction": "7"})", "direction=0"},
    };
    check(cases);
    // A resource type out of range, such as the 7 in the Button row, must be reported by an assert
    // with this text. The assert is recorded and does not end the run, so the rows after it are
    // still checked.
    EXPECT_TRUE(asserted("invalid TextureResType!!!"));
}

}  // namespace
