/*
 * Checks how the shared WidgetReader turns JSON and binary options into widget properties, and
 * where the two forms differ. The helpers of WidgetReaderTest parse the text or convert it to a
 * binary image, run the shared reader on a widget and return that widget for inspection.
 * HeldValuesReader instead runs the begin, per-key and end steps on a reader object of its own, so
 * that one reader can be followed over several widgets. The resource path test also depends on the
 * file path kept by the shared GUIReader, which TearDown purges.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "extensions/Studio/ActionTimeline/TimelineActionData.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/Layouts/UILinearLayoutParameter.h"
#include "extensions/Studio/GUI/Layouts/UIRelativeLayoutParameter.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/WidgetReader/WidgetReader.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "support/CsbWriter.h"
#include "support/DirectorFixture.h"
#include "tests/extensions/Studio/Reader/WidgetReader/ReaderFixture.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// Opens the held-values walk of the kind readers to the tests.
class HeldValuesReader : public WidgetReader
{
public:
    // Begin and end have to bracket the calls for one widget, and the same widget must be passed
    // to all of them. The loop hands over the keys one at a time, in file order, so a value made
    // of two keys, such as a size, arrives in pieces.
    void read(ui::Widget* widget, CocoLoader* loader, stExpCocoNode* options)
    {
        beginSetBasicProperties(widget);
        stExpCocoNode* children = options->GetChildArray(loader);
        for (int i = 0; i < options->GetChildNum(); ++i)
            setBasicPropertyFromBinary(widget, loader, children + i);
        endSetBasicProperties(widget);
    }
};

// Feeds options to the shared reader and a plain ui::Widget, so the tests see the common
// properties without those of a specific widget kind.
class WidgetReaderTest : public DirectorFixture
{
protected:
    void TearDown() override
    {
        // ResourcePaths changes the file path of the shared GUIReader; purging it here keeps that
        // path out of the following tests.
        GUIReader::purge();
        DirectorFixture::TearDown();
    }

    // Pass a widget to see what the reader does to values it already has; without one, a fresh
    // widget is used.
    static ui::Widget* fromJson(const std::string& json, ui::Widget* widget = nullptr)
    {
        rapidjson::Document doc;
        EXPECT_TRUE(DictionaryHelper::parseJson(doc, json.data(), json.size())) << json;
        if (widget == nullptr)
            widget = ui::Widget::create();
        WidgetReader::getInstance()->setPropsFromJsonDictionary(widget, doc);
        // The JSON form has a separate call for colour, opacity and similar values, run here after
        // the common properties. The binary form needs just the one call in fromBinary.
        WidgetReader::getInstance()->setColorPropsFromJsonDictionary(widget, doc);
        return widget;
    }

    // Writes the JSON text as a binary image and reads it back. If the image does not load, the
    // widget is returned unread and the failure is already recorded.
    static ui::Widget* fromBinary(const std::string& json)
    {
        Binary b(json);
        EXPECT_TRUE(b.ok) << json;
        ui::Widget* widget = ui::Widget::create();
        if (b.ok)
            WidgetReader::getInstance()->setPropsFromBinary(widget, &b.loader, b.root());
        return widget;
    }
};

// Compares pointers, so a factory that built a second reader would fail even if it behaved the
// same.
TEST_F(WidgetReaderTest, TheFactoryHandsOutTheSharedReader)
{
    EXPECT_EQ(WidgetReader::getInstance(), ObjectFactory::getInstance()->createObject("WidgetReader"));
    EXPECT_EQ(WidgetReader::getInstance(), WidgetReader::createInstance());
}

// The keys the JSON and the binary forms share, read into fresh widgets both ways.
TEST_F(WidgetReaderTest, CommonKeysApplyInBothForms)
{
    // Values are quoted because the binary reader converts them from text, with "1" and "0"
    // standing for true and false.
    const std::string json = R"({"ignoreSize": "0", "sizeType": "1", "positionType": "1",
        "sizePercentX": "0.5", "sizePercentY": "0.25", "positionPercentX": "0.1", "positionPercentY": "0.2",
        "width": "40", "height": "30", "tag": "12", "actiontag": "34", "touchAble": "1", "name": "panel",
        "x": "5", "y": "6", "scaleX": "2", "scaleY": "3", "rotation": "45", "visible": "0", "ZOrder": "7"})";
    // JSON numbers and bools for the JSON form.
    const std::string typed = R"({"ignoreSize": false, "sizeType": 1, "positionType": 1,
        "sizePercentX": 0.5, "sizePercentY": 0.25, "positionPercentX": 0.1, "positionPercentY": 0.2,
        "width": 40, "height": 30, "tag": 12, "actiontag": 34, "touchAble": true, "name": "panel",
        "x": 5, "y": 6, "scaleX": 2, "scaleY": 3, "rotation": 45, "visible": false, "ZOrder": 7,
        "actionTag": 56})";
    ui::Widget* forms[] = {fromJson(typed), fromBinary(json)};
    for (int i = 0; i < 2; ++i)
    {
        ui::Widget* w = forms[i];
        // Names the form in failure messages, as the same checks run for both widgets.
        SCOPED_TRACE(i == 0 ? "json" : "binary");
        EXPECT_EQ(ui::SIZE_PERCENT, w->getSizeType());
        EXPECT_EQ(ui::POSITION_PERCENT, w->getPositionType());
        EXPECT_FLOAT_EQ(0.5f, w->getSizePercent().x);
        EXPECT_FLOAT_EQ(0.25f, w->getSizePercent().y);
        EXPECT_FLOAT_EQ(0.1f, w->getPositionPercent().x);
        EXPECT_FLOAT_EQ(0.2f, w->getPositionPercent().y);
        // The widget has no parent, and although its size type is percent, the size expected is
        // the one from the width and height keys.
        EXPECT_TRUE(w->getSize().equals(CCSizeMake(40, 30)));
        EXPECT_EQ(12, w->getTag());
        EXPECT_EQ(34, w->getActionTag());
        EXPECT_TRUE(w->isTouchEnabled());
        EXPECT_STREQ("panel", w->getName());
        EXPECT_TRUE(w->getPosition().equals(ccp(5, 6)));
        EXPECT_FLOAT_EQ(2.0f, w->getScaleX());
        EXPECT_FLOAT_EQ(3.0f, w->getScaleY());
        EXPECT_FLOAT_EQ(45.0f, w->getRotation());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(7, w->getZOrder());
    }
    // Keys are case-sensitive: "actiontag" sets the widget's own action tag to 34, while
    // "actionTag" goes into the timeline data kept as user object, here 56. Just the JSON text has
    // the second key, so the first widget alone is checked.
    auto* data = dynamic_cast<studio::timeline::TimelineActionData*>(forms[0]->getUserObject());
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(56, data->getActionTag());
}

TEST_F(WidgetReaderTest, AbsentJsonKeysTakeTheirDefaults)
{
    ui::Widget* leaf = ui::Widget::create();
    // Hidden beforehand, so that the check below can tell an untouched flag from one reset to
    // visible.
    leaf->setVisible(false);
    leaf->setColor(ccc3(1, 2, 3));
    // Two of the three colour channels are given. Without colorB the colour is not applied at all,
    // so red stays at 1 instead of becoming 9.
    fromJson(R"({"colorR": 9, "colorG": 9})", leaf);
    EXPECT_FLOAT_EQ(1.0f, leaf->getScaleX());
    EXPECT_FLOAT_EQ(1.0f, leaf->getScaleY());
    EXPECT_FALSE(leaf->isVisible());
    EXPECT_STREQ("default", leaf->getName());
    EXPECT_EQ(255, leaf->getOpacity());
    EXPECT_EQ(1, leaf->getColor().r);
    EXPECT_TRUE(leaf->getAnchorPoint().equals(ccp(0.5f, 0.5f)));
    // The timeline data is attached even when the key is absent, with an action tag of 0.
    auto* data = dynamic_cast<studio::timeline::TimelineActionData*>(leaf->getUserObject());
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0, data->getActionTag());

    // The default anchor depends on the kind of widget: a layout takes its corner, a plain widget
    // its centre.
    EXPECT_TRUE(fromJson("{}", ui::Layout::create())->getAnchorPoint().equals(CCPointZero));
    // The anchor axes default separately, so x comes from the key while y falls back to 0.5.
    EXPECT_TRUE(fromJson(R"({"anchorPointX": 1})")->getAnchorPoint().equals(ccp(1.0f, 0.5f)));
    ui::Widget* colored = fromJson(R"({"colorR": 9, "colorG": 8, "colorB": 7, "opacity": 300, "flipX": true})");
    EXPECT_EQ(9, colored->getColor().r);
    EXPECT_EQ(7, colored->getColor().b);
    // Opacity is stored in one byte, so 300 wraps to 44 rather than being clamped to 255.
    EXPECT_EQ(300 & 0xff, colored->getOpacity());
}

TEST_F(WidgetReaderTest, LayoutParametersInBothForms)
{
    // Types 1 and 2 create a linear and a relative parameter, while 0 and 9 create none, even with
    // a margin present. The bare type 2 row checks the defaults of a relative parameter.
    const struct
    {
        const char* param;
        ui::LayoutParameterType set;  // NONE: no parameter
    } cases[] = {
        {R"({"type": 0, "marginLeft": 3})", ui::LAYOUT_PARAMETER_NONE},
        {R"({"type": 1, "gravity": 5, "marginLeft": 3, "marginDown": 4})", ui::LAYOUT_PARAMETER_LINEAR},
        {R"({"type": 2, "relativeName": "a", "relativeToName": "b", "align": 5, "marginTop": 2})",
         ui::LAYOUT_PARAMETER_RELATIVE},
        {R"({"type": 2})", ui::LAYOUT_PARAMETER_RELATIVE},
        {R"({"type": 9})", ui::LAYOUT_PARAMETER_NONE},
    };
    for (const auto& c : cases)
    {
        const std::string options = std::string("{\"layoutParameter\": ") + c.param + "}";
        ui::Widget* forms[] = {fromJson(options), fromBinary(options)};
        for (ui::Widget* w : forms)
        {
            ui::LayoutParameter* linear = w->getLayoutParameter(ui::LAYOUT_PARAMETER_LINEAR);
            ui::LayoutParameter* relative = w->getLayoutParameter(ui::LAYOUT_PARAMETER_RELATIVE);
            // Comparing two booleans checks presence and absence alike: for a NONE row both
            // lookups must give null, and for a linear row the relative one must.
            EXPECT_EQ(c.set == ui::LAYOUT_PARAMETER_LINEAR, linear != nullptr) << c.param;
            EXPECT_EQ(c.set == ui::LAYOUT_PARAMETER_RELATIVE, relative != nullptr) << c.param;
            if (auto* l = dynamic_cast<ui::LinearLayoutParameter*>(linear))
            {
                EXPECT_EQ(ui::LINEAR_GRAVITY_CENTER_VERTICAL, l->getGravity());
                EXPECT_FLOAT_EQ(3.0f, l->getMargin().left);
                // The bottom margin is read from the key "marginDown".
                EXPECT_FLOAT_EQ(4.0f, l->getMargin().bottom);
            }
            if (auto* r = dynamic_cast<ui::RelativeLayoutParameter*>(relative))
            {
                // Tells the full relative row from the bare one by its text. The bare row expects
                // empty names, no alignment and a zero margin.
                const bool named = std::string(c.param).find("relativeName") != std::string::npos;
                EXPECT_STREQ(named ? "a" : "", r->getRelativeName()) << c.param;
                EXPECT_STREQ(named ? "b" : "", r->getRelativeToWidgetName()) << c.param;
                EXPECT_EQ(named ? ui::RELATIVE_CENTER_IN_PARENT : ui::RELATIVE_ALIGN_NONE, r->getAlign());
                EXPECT_FLOAT_EQ(named ? 2.0f : 0.0f, r->getMargin().top);
            }
        }
    }
}

TEST_F(WidgetReaderTest, BinaryValuesConvertStrictly)
{
    ui::Widget* w = fromBinary(R"({"touchAble": "true", "name": "", "visible": "1"})");
    // The text "true" does not count as true in the binary form, and an empty name is replaced by
    // "default".
    EXPECT_FALSE(w->isTouchEnabled());
    EXPECT_STREQ("default", w->getName());
    EXPECT_TRUE(w->isVisible());

    // Leading spaces are skipped and parsing stops at the first character that is not a digit, so
    // " -3x" gives -3. Text without digits gives 0, and values beyond the int range are clamped to
    // its limits.
    const struct
    {
        const char* text;
        int value;
    } ints[] = {{"12", 12}, {" -3x", -3}, {"", 0}, {"abc", 0}, {"99999999999999", INT_MAX}, {"-99999999999999", INT_MIN}};
    for (const auto& c : ints)
        EXPECT_EQ(c.value, WidgetReader::valueToInt(c.text)) << c.text;
    EXPECT_FLOAT_EQ(2.5f, WidgetReader::valueToFloat("2.5"));
    EXPECT_FLOAT_EQ(0.0f, WidgetReader::valueToFloat("nan"));
    // 1e300 does not fit a float. The check accepts either infinity or the largest finite float.
    EXPECT_TRUE(WidgetReader::valueToFloat("1e300") > 1e38f);
    EXPECT_TRUE(WidgetReader::valueToBool("1"));
    EXPECT_FALSE(WidgetReader::valueToBool("2"));
}

// Two widgets read in a row by one reader: the second keeps its own values for absent keys.
TEST_F(WidgetReaderTest, HeldValuesDoNotCarryOverToTheNextWidget)
{
    // One reader object serves all three widgets below; a fresh one for each would hide values
    // left over from the widget before.
    HeldValuesReader reader;
    Binary first(R"({"ignoreSize": "0", "width": "40", "height": "30", "sizePercentX": "0.5", "x": "5",
                     "opacity": "100", "colorR": "10", "anchorPointX": "1", "adaptScreen": "0"})");
    Binary second(R"({"ignoreSize": "0", "y": "9"})");
    ASSERT_TRUE(first.ok && second.ok);

    ui::Widget* a = ui::Widget::create();
    reader.read(a, &first.loader, first.root());
    EXPECT_TRUE(a->getSize().equals(CCSizeMake(40, 30)));
    EXPECT_FLOAT_EQ(0.5f, a->getSizePercent().x);
    // y is absent from the first options, so it stays 0 beside the given x of 5. Green likewise
    // ends at 255 beside a red of 10.
    EXPECT_TRUE(a->getPosition().equals(ccp(5, 0)));
    EXPECT_EQ(100, a->getOpacity());
    EXPECT_EQ(10, a->getColor().r);
    EXPECT_EQ(255, a->getColor().g);
    EXPECT_TRUE(a->getAnchorPoint().equals(ccp(1.0f, 0.5f)));

    ui::Widget* b = ui::Widget::create();
    // A colour that is neither the default nor the first widget's, so the result shows where it
    // came from. Red ends at 255: not the 10 read before, nor the 1 set here.
    b->setColor(ccc3(1, 2, 3));
    reader.read(b, &second.loader, second.root());
    EXPECT_TRUE(b->getSize().equals(CCSizeZero));
    EXPECT_FLOAT_EQ(0.0f, b->getSizePercent().x);
    // An x of 5 here would have leaked from the first widget.
    EXPECT_TRUE(b->getPosition().equals(ccp(0, 9)));
    EXPECT_EQ(255, b->getColor().r);
    EXPECT_TRUE(b->getAnchorPoint().equals(ccp(0.5f, 0.5f)));

    Binary adapt(R"({"ignoreSize": "0", "adaptScreen": "1", "width": "3"})");
    ui::Widget* c = ui::Widget::create();
    reader.read(c, &adapt.loader, adapt.root());
    // With adaptScreen set, the window size replaces the size given by the keys, so the width of 3
    // has no effect.
    EXPECT_TRUE(c->getSize().equals(director->getWinSize()));
}

TEST_F(WidgetReaderTest, ResourcePaths)
{
    GUIReader::shareReader()->setFilePath("ui/");
    // The file name is the first element of each array. The other members cover a one-character
    // name, an empty array and an array with nothing but the name.
    Binary b(R"({"image": ["a.png", "x", 0], "short": ["a", "x", 0], "none": [], "frame": ["f.png"]})");
    ASSERT_TRUE(b.ok);
    WidgetReader* reader = WidgetReader::getInstance();
    // A local file gets the GUIReader path in front, while a plist entry keeps its bare name. The
    // one-character name and the empty array both give an empty path.
    EXPECT_EQ("ui/a.png", reader->getResourcePath(&b.loader, b.member("image"), ui::UI_TEX_TYPE_LOCAL));
    EXPECT_EQ("a.png", reader->getResourcePath(&b.loader, b.member("image"), ui::UI_TEX_TYPE_PLIST));
    EXPECT_EQ("", reader->getResourcePath(&b.loader, b.member("short"), ui::UI_TEX_TYPE_LOCAL));
    EXPECT_EQ("", reader->getResourcePath(&b.loader, b.member("none"), ui::UI_TEX_TYPE_LOCAL));
    EXPECT_EQ("f.png", reader->getResourcePath(&b.loader, b.member("frame"), ui::UI_TEX_TYPE_PLIST));
    // Checked before the call with a bad type, so the assertion found afterwards must come from
    // that call.
    EXPECT_TRUE(engine->asserts.empty());
    // The value 2 matches neither resource type. The reader returns an empty path and raises an
    // assertion, which the fixture records so that the test can look for its message.
    EXPECT_EQ("", reader->getResourcePath(&b.loader, b.member("image"), static_cast<ui::TextureResType>(2)));
    EXPECT_TRUE(asserted("invalid TextureResType!!!"));
}

}  // namespace
