/*
 * Checks how a UI document, as JSON or in the binary form, becomes a widget tree. The helpers doc
 * and node assemble JSON text; load and loadBinary write it under the temporary directory, run the
 * reader and hand back the widget with its log, and the tests examine both. The shared reader also
 * keeps the file path and the design sizes between loads, so some tests query it directly. It is
 * purged after each test to keep that state from reaching the next.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "cocoa/CCArray.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/Layouts/UILayout.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIListView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIPageView.h"
#include "extensions/Studio/GUI/UIWidgets/ScrollWidget/UIScrollView.h"
#include "extensions/Studio/GUI/UIWidgets/UILabel.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/WidgetPropertiesReader0300.h"
#include "extensions/Studio/Trigger/ObjectFactory.h"
#include "support/CsbWriter.h"
#include "support/DirectorFixture.h"
#include "support/ScopedLogLevel.h"
#include "support/TestHelpers.h"

using namespace lantern;
using namespace lantern::extension;
using namespace lantern::test;

namespace {

// A widget class of no known kind: it is read by the common reader, through the custom path.
class CustomWidget : public ui::Widget
{
public:
    static CCObject* createInstance()
    {
        CustomWidget* w = new CustomWidget();
        w->init();
        w->autorelease();
        return w;
    }
    std::string getDescription() const override { return "CustomWidget"; }
};

class GUIReaderTest : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        // The local is not used again: building it is what makes "CustomWidget" known to the
        // factory, and without it the custom path would find no class to create.
        ObjectFactory::TInfo custom("CustomWidget", &CustomWidget::createInstance);
        reader = GUIReader::shareReader();
    }
    void TearDown() override
    {
        GUIReader::purge();
        DirectorFixture::TearDown();
    }

    // Loads a UI document written under the temporary directory; log lines go to `out`.
    ui::Widget* load(const std::string& name, const std::string& json, std::string* out = nullptr)
    {
        // The reader gets the same short name, not the full path, and has to resolve it; the tests
        // on design sizes and the file path rely on that difference.
        dir.write(name, json);
        StdoutCapture capture;
        ui::Widget* w = reader->widgetFromJsonFile(name.c_str());
        const std::string text = capture.finish();
        // The text replaces what `out` held, so a test can reuse one string and still check that a
        // message is absent from the latest load.
        if (out != nullptr)
            *out = text;
        return w;
    }

    static std::string doc(const std::string& version, const std::string& tree)
    {
        std::string v = version.empty() ? "" : "\"version\": \"" + version + "\", ";
        return "{" + v + "\"designWidth\": 960, \"designHeight\": 640, \"widgetTree\": " + tree + "}";
    }

    // `options` and `children` are JSON text pasted in as they are, so `children` needs its own
    // brackets and a broken fragment breaks the whole document.
    static std::string node(const std::string& classname, const std::string& options = "{}",
                            const std::string& children = "[]")
    {
        return "{\"classname\": \"" + classname + "\", \"options\": " + options + ", \"children\": " + children + "}";
    }

    GUIReader* reader = nullptr;
};

TEST_F(GUIReaderTest, VersionTextsGiveTheirNumbers)
{
    const struct
    {
        const char* text;
        int version;
    } cases[] = {
        {"1.2.0.1", 1201}, {"0.2.5.0", 250},  {"0.2.4.9", 249},          {"1.2.3", 0},
        {"1.2.3.4.5", 1234}, {"1.2.3.45", 1275}, {"1.x.0.0", 1000},
        {"99999999999999999999", INT_MAX}, {"1.99999999999.0.0", INT_MAX}, {"-9999999999.0.0.0", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.version, reader->getVersionInteger(c.text)) << c.text;
    EXPECT_EQ(0, reader->getVersionInteger(nullptr));
}

TEST_F(GUIReaderTest, DesignSizesAreKeptAsTextUnderTheCallersName)
{
    reader->storeFileDesignSize("a.json", CCSizeMake(480.25f, 320.0f));
    // Stored as "{480.250000,320.000000}" and read back exactly.
    EXPECT_FLOAT_EQ(480.25f, reader->getFileDesignSize("a.json").width);
    EXPECT_FLOAT_EQ(320.0f, reader->getFileDesignSize("a.json").height);
    EXPECT_TRUE(reader->getFileDesignSize("b.json").equals(CCSizeZero));

    load("ui/d.json", doc("1.0.0.0", node("CustomWidget")));
    // The load stores the size under the name the caller passed. The resolved path is a different
    // key and finds nothing, so a lookup must use the spelling of the load.
    EXPECT_TRUE(reader->getFileDesignSize("ui/d.json").equals(CCSizeMake(960, 640)));
    EXPECT_TRUE(reader->getFileDesignSize((dir.path() + "/ui/d.json").c_str()).equals(CCSizeZero));

    // The purge drops the size stored by hand as well as the one stored by a load. The pointer is
    // fetched again so that the lookups ask the new instance.
    GUIReader::purge();
    reader = GUIReader::shareReader();
    EXPECT_TRUE(reader->getFileDesignSize("a.json").equals(CCSizeZero));
    EXPECT_TRUE(reader->getFileDesignSize("ui/d.json").equals(CCSizeZero));
}

TEST_F(GUIReaderTest, TheFilePathIsTheResolvedDirectory)
{
    load("ui/p.json", doc("1.0.0.0", node("CustomWidget")));
    EXPECT_EQ(dir.path() + "/ui/", reader->getFilePath());

    // A name that resolves to no directory at all, and whose file is missing.
    StdoutCapture capture;
    EXPECT_EQ(nullptr, reader->widgetFromJsonFile("missing.json"));
    EXPECT_NE(std::string::npos, capture.finish().find("read json file[missing.json] error!"));
    // The first load left a directory here, so the empty text shows that a failed load replaces
    // the path rather than keeping the earlier one.
    EXPECT_EQ("", reader->getFilePath());
}

TEST_F(GUIReaderTest, TheVersionChoosesTheInterpreter)
{
    // "Layout" is a class name of the new format only, "DragPanel" of the old one.
    const struct
    {
        const char* version;  // empty: no "version" member
        const char* classname;
        const char* description;  // empty: no widget
    } cases[] = {
        {"0.2.4.9", "Layout", ""},     {"0.2.5.0", "Layout", "Layout"},   {"", "Layout", ""},
        {"0.2.4.9", "DragPanel", "ScrollView"}, {"1.0.0.0", "DragPanel", ""}, {"", "Panel", "Layout"},
        {"0.2.4.9", "ListView", ""},   {"1.0.0.0", "ListView", "ListView"}, {"1.0.0.0", "TextArea", "Label"},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        const std::string name = "v" + std::to_string(n++) + ".json";
        std::string out;
        ui::Widget* w = load(name, doc(c.version, node(c.classname)), &out);
        const std::string label = std::string(c.version) + " " + c.classname;
        if (c.description[0] == '\0')
            EXPECT_EQ(nullptr, w) << label;
        else if (w == nullptr)
            ADD_FAILURE() << label << " made no widget";
        else
            EXPECT_EQ(c.description, w->getDescription()) << label;
    }
}

// A fault at any of these levels gives no widget: the text itself, the root, the tree, or a
// version that is a number. An empty file is logged with the same message as a missing one.
TEST_F(GUIReaderTest, DamagedDocumentsEndTheLoad)
{
    const struct
    {
        const char* json;
        const char* log;  // expected in the output, or empty
    } cases[] = {
        {"{\"version\": \"1.0.0.0\", \"widgetTree\": ", "GetParseError"},
        {"", "read json file[bad.json] error!"},
        {"[1, 2]", ""},
        {"{\"version\": \"1.0.0.0\", \"widgetTree\": 3}", ""},
        {"{\"version\": \"1.0.0.0\", \"widgetTree\": [\"CustomWidget\"]}", ""},
        {"{\"version\": 12, \"widgetTree\": \"x\"}", ""},
    };
    for (const auto& c : cases)
    {
        std::string out;
        EXPECT_EQ(nullptr, load("bad.json", c.json, &out)) << c.json;
        if (c.log[0] != '\0')
        {
            EXPECT_NE(std::string::npos, out.find(c.log)) << c.json << "\n" << out;
        }
    }
}

TEST_F(GUIReaderTest, CustomWidgetsAreReadByTheCommonReader)
{
    std::string out;
    // "customProperty" is text that holds a second JSON document, broken here. The parse error is
    // logged, but the tag, name and size from the common options are still set and the widget is
    // returned.
    ui::Widget* w = load("c.json",
                         doc("1.0.0.0", node("CustomWidget", R"({"tag": 7, "name": "hero", "ignoreSize": false, "width": 30, "height": 20,
                                                               "customProperty": "{not json"})")),
                         &out);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(7, w->getTag());
    EXPECT_STREQ("hero", w->getName());
    EXPECT_EQ(30.0f, w->getSize().width);
    EXPECT_EQ(20.0f, w->getSize().height);
    EXPECT_NE(std::string::npos, out.find("GetParseError"));

    // No "customProperty": the empty document goes on, nothing is parsed.
    w = load("c2.json", doc("1.0.0.0", node("CustomWidget", R"({"tag": 3})")), &out);
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(3, w->getTag());
    EXPECT_EQ(std::string::npos, out.find("GetParseError"));

    // A name with neither a widget nor a reader: no widget; its children are built but dropped.
    w = load("c3.json", doc("1.0.0.0", node("Nothing", "{}", "[" + node("CustomWidget") + "]")), &out);
    EXPECT_EQ(nullptr, w);
    EXPECT_NE(std::string::npos,
              out.find("Widget or WidgetReader doesn't exists!!!  Please check your json file."));
}

TEST_F(GUIReaderTest, ChildrenAttachByTheirParentsKind)
{
    const std::string custom = node("CustomWidget", R"({"name": "c"})");
    const std::string page = node("Panel", "{}");
    // Four nodes, of which "Nothing" makes no widget, so three remain: one custom widget and two
    // panels. The parents differ in which of them they take and where they put them.
    const std::string children = "[" + custom + "," + page + "," + node("Nothing") + "," + page + "]";

    ui::Widget* pv = load("pv.json", doc("1.0.0.0", node("PageView", "{}", children)));
    ASSERT_NE(nullptr, dynamic_cast<ui::PageView*>(pv));
    // A page view takes layouts as its pages; the custom widget is not one, so two of the three
    // count.
    EXPECT_EQ(2u, static_cast<ui::PageView*>(pv)->getPages()->count());

    ui::Widget* lv = load("lv.json", doc("1.0.0.0", node("ListView", "{}", children)));
    ASSERT_NE(nullptr, dynamic_cast<ui::ListView*>(lv));
    ASSERT_EQ(3u, static_cast<ui::ListView*>(lv)->getItems()->count());
    EXPECT_EQ("CustomWidget", static_cast<ui::ListView*>(lv)->getItem(0)->getDescription());

    ui::Widget* sv = load("sv.json", doc("1.0.0.0", node("ScrollView", "{}", children)));
    ASSERT_NE(nullptr, dynamic_cast<ui::ScrollView*>(sv));
    // The children go to the inner container, not to the scroll view itself.
    EXPECT_EQ(3u, static_cast<ui::ScrollView*>(sv)->getInnerContainer()->getChildrenCount());

    ui::Widget* old = load("old.json", doc("0.2.4.9", node("Panel", "{}", "[" + node("Label") + "," + node("Layout") + "]")));
    ASSERT_NE(nullptr, old);
    // "Layout" is unknown to the old interpreter, so the label alone is attached.
    EXPECT_EQ(1u, old->getChildrenCount());
}

// The root takes the design size unless its options bring a size of their own: 960 by 640 comes
// from doc(), and 10 by 5 in the options wins over it.
TEST_F(GUIReaderTest, TheDesignSizeSizesARootWithoutOne)
{
    ui::Widget* w = load("s.json", doc("1.0.0.0", node("CustomWidget")));
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(w->getCustomSize().equals(CCSizeMake(960, 640)));

    w = load("s2.json", doc("1.0.0.0", node("CustomWidget", R"({"ignoreSize": false, "width": 10, "height": 5})")));
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(w->getSize().equals(CCSizeMake(10, 5)));

    std::string out;
    w = load("s3.json", "{\"version\": \"1.0.0.0\", \"designHeight\": 640, \"widgetTree\": " + node("CustomWidget") + "}",
             &out);
    ASSERT_NE(nullptr, w);
    EXPECT_NE(std::string::npos, out.find("Read design size error!"));
    // Without "designWidth" two results part ways. The size stored under the file name falls back
    // to the window size, but the root is sized from the members as read, with the absent width as
    // 0, hence 0 by 640.
    EXPECT_TRUE(reader->getFileDesignSize("s3.json").equals(director->getWinSize()));
    EXPECT_EQ(0.0f, w->getCustomSize().width);
    EXPECT_EQ(640.0f, w->getCustomSize().height);
}

TEST_F(GUIReaderTest, OnlyTheNewInterpreterLogsTheFileName)
{
    lantern::test::ScopedLogLevel debugLog;
    const struct
    {
        const char* version;
        const char* classname;
        // "Nothing" makes no widget and still logs, so the line depends on the interpreter and not
        // on a successful build.
        bool logs;
    } cases[] = {{"1.0.0.0", "Panel", true}, {"1.0.0.0", "Nothing", true}, {"0.2.4.9", "Panel", false},
                 {"", "Panel", false}};
    for (const auto& c : cases)
    {
        std::string out;
        load("ui/named.json", doc(c.version, node(c.classname)), &out);
        EXPECT_EQ(c.logs, out.find("file name == [ui/named.json]") != std::string::npos)
            << c.version << " " << c.classname << "\n" << out;
    }
}

}  // namespace

namespace {

class GUIReaderBinaryTest : public GUIReaderTest
{
protected:
    // The order of members in `json` matters here: a design size that follows the tree is read too
    // late to be used.
    ui::Widget* loadBinary(const std::string& name, const std::string& json, std::string* out = nullptr)
    {
        dir.write(name, CsbWriter::fromJson(json));
        StdoutCapture capture;
        ui::Widget* w = reader->widgetFromBinaryFile(name.c_str());
        const std::string text = capture.finish();
        if (out != nullptr)
            *out = text;
        return w;
    }
};

TEST_F(GUIReaderBinaryTest, BinaryFilesBuildTheTreeInStoredOrder)
{
    // The child list mixes a widget with a broken custom property, a plain string in place of a
    // node, and "DragPanel", a name of the old format. The first is attached; the other two add no
    // child and do not end the load.
    const std::string tree = node("Panel", R"({"tag": "4"})",
                                  "[" + node("CustomWidget", R"({"name": "kid", "customProperty": "{x"})") +
                                      ", \"text\", " + node("DragPanel") + "]");
    std::string out;
    ui::Widget* w = loadBinary("ui/b.csb", "{\"version\": \"1.0.0.0\", \"designWidth\": 300, \"designHeight\": 200, "
                                           "\"widgetTree\": " + tree + "}", &out);
    ASSERT_NE(nullptr, dynamic_cast<ui::Layout*>(w));
    EXPECT_EQ(dir.path() + "/ui/", reader->getFilePath());
    EXPECT_TRUE(reader->getFileDesignSize("ui/b.csb").equals(CCSizeMake(300, 200)));
    EXPECT_TRUE(w->getCustomSize().equals(CCSizeMake(300, 200)));
    ASSERT_EQ(1u, w->getChildrenCount());
    EXPECT_STREQ("kid", static_cast<ui::Widget*>(w->getChildren()->objectAtIndex(0))->getName());
    EXPECT_NE(std::string::npos, out.find("GetParseError"));
    EXPECT_NE(std::string::npos, out.find("Widget or WidgetReader doesn't exists!!!  Please check your csb file."));

    // The design width stored after the tree comes too late; a non-layout root keeps its size.
    w = loadBinary("late.csb", "{\"version\": \"1.0.0.0\", \"designHeight\": 200, \"widgetTree\": " +
                                   node("CustomWidget") + ", \"designWidth\": 300}", &out);
    ASSERT_NE(nullptr, w);
    EXPECT_NE(std::string::npos, out.find("Read design size error!"));
    EXPECT_TRUE(reader->getFileDesignSize("late.csb").equals(director->getWinSize()));
    // The JSON reader gave the same kind of root 0 by 640 when the width was missing; here it
    // stays at zero in both directions. A root that is a layout, as in the first file, does take
    // the design size.
    EXPECT_TRUE(w->getCustomSize().equals(CCSizeZero));
}

// There are two kinds of refusal. A missing version, or one below the new format, trips an
// assertion; a bad or absent tree, an empty file or foreign bytes give null without one.
TEST_F(GUIReaderBinaryTest, RefusedBinaryFiles)
{
    const struct
    {
        std::string bytes;
        const char* assertion;  // empty: none
    } cases[] = {
        {CsbWriter::fromJson("{\"widgetTree\": " + node("Panel") + "}"),
         "You current studio doesn't support binary format, please upgrade to the latest version!"},
        {CsbWriter::fromJson("{\"version\": \"0.2.4.9\", \"widgetTree\": " + node("Panel") + "}"),
         "You current studio doesn't support binary format, please upgrade to the latest version!"},
        {CsbWriter::fromJson(R"({"version": "1.0.0.0", "widgetTree": [1]})"), ""},
        {CsbWriter::fromJson(R"({"version": "1.0.0.0"})"), ""},
        {"", ""},
        {"not a binary file at all", ""},
    };
    // A good file cut short and one whose stored string pool lost its end.
    std::string good = CsbWriter::fromJson("{\"version\": \"1.0.0.0\", \"widgetTree\": " + node("Panel") + "}");
    // truncate and dropFinalNul edit the string they are given, so each gets a copy and `good`
    // stays whole.
    std::string cut = good;
    CsbWriter::truncate(cut, good.size() / 2);
    std::string unterminated = good;
    CsbWriter::dropFinalNul(unterminated);
    for (const std::string& bytes : {cut, unterminated})
    {
        dir.write("damaged.csb", bytes);
        EXPECT_EQ(nullptr, reader->widgetFromBinaryFile("damaged.csb"));
    }
    int n = 0;
    for (const auto& c : cases)
    {
        // Recorded assertions stay in the list, so it is cleared to keep one case from passing on
        // the assertion of another.
        engine->asserts.clear();
        const std::string name = "r" + std::to_string(n++) + ".csb";
        dir.write(name, c.bytes);
        EXPECT_EQ(nullptr, reader->widgetFromBinaryFile(name.c_str())) << name;
        EXPECT_EQ(c.assertion[0] != '\0', asserted(c.assertion)) << name;
    }
}

}  // namespace
