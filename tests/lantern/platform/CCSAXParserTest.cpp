/*
 * Feeds XML to CCSAXParser and compares the callbacks it makes with expected lists of strings.
 * Recorder is the delegator: it turns each start, end and text callback into one line and keeps
 * the context pointer beside it, so a whole document becomes a vector that can be compared at
 * once. Most tests pass a buffer with its length, and the last one passes file paths. Failed
 * parses must return false and leave the recorder without new events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CCSAXParser.h"
#include "platform/CCFileUtils.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::StdoutCapture;

namespace {

// Each callback appends to both vectors, so contexts[i] belongs to events[i]. Nothing clears them,
// and events of several parses add up in one recorder.
class Recorder : public CCSAXDelegator
{
public:
    std::vector<std::string> events;
    std::vector<void*> contexts;

    void startElement(void* ctx, const char* name, const char** atts) override
    {
        std::string e = std::string("start ") + name;
        // Attributes arrive as one flat array of name, value, name, value, closed by a null
        // pointer, hence the step of 2. An element without attributes still needs the closing
        // null.
        for (const char** a = atts; *a; a += 2)
        {
            e += std::string(" ") + a[0] + "=" + a[1];
        }
        events.push_back(e);
        contexts.push_back(ctx);
    }
    void endElement(void* ctx, const char* name) override
    {
        events.push_back(std::string("end ") + name);
        contexts.push_back(ctx);
    }
    void textHandler(void* ctx, const char* s, int len) override
    {
        // The text is taken by its length and not up to a NUL. The length is appended in bytes, so
        // "\xC3\xA9", one character, is recorded with 2.
        events.push_back("text " + std::string(s, len) + " " + std::to_string(len));
        contexts.push_back(ctx);
    }
};

typedef std::vector<std::string> Events;

}  // namespace

// Text must arrive in one piece: "fish &amp; chips" is a single event of 12 bytes, not one split
// at the entity. In the white space case the 7 bytes are two spaces, a, newline, space, b and
// space.
TEST(CCSAXParserTest, WellFormedDocumentsReportEventsInDocumentOrder)
{
    struct Case { const char* name; std::string xml; Events events; };
    const Case cases[] = {
        {"nested", "<a><b/></a>", {"start a", "start b", "end b", "end a"}},
        {"attributes in source order", "<map version=\"1.0\" orientation='ortho' w=\"3\"/>",
         {"start map version=1.0 orientation=ortho w=3", "end map"}},
        {"comment, declaration and doctype give nothing",
         "<?xml version=\"1.0\"?><!DOCTYPE map><!-- c --><r><!-- inner --></r>", {"start r", "end r"}},
        {"entity decoded", "<t>fish &amp; chips</t>", {"start t", "text fish & chips 12", "end t"}},
        {"CDATA as text", "<t><![CDATA[<raw>]]></t>", {"start t", "text <raw> 5", "end t"}},
        {"white space kept", "<t>  a\n b </t>", {"start t", "text   a\n b  7", "end t"}},
        {"UTF-8 length in bytes", "<t>\xC3\xA9</t>", {"start t", "text \xC3\xA9 2", "end t"}},
    };
    for (const Case& c : cases)
    {
        Recorder recorder;
        CCSAXParser parser;
        EXPECT_TRUE(parser.init("UTF-8"));
        parser.setDelegator(&recorder);
        EXPECT_TRUE(parser.parse(c.xml.data(), static_cast<unsigned>(c.xml.size()))) << c.name;
        EXPECT_EQ(recorder.events, c.events) << c.name;
        for (void* ctx : recorder.contexts)
        {
            // The context handed to the delegator is the parser itself.
            EXPECT_EQ(ctx, &parser) << c.name;
        }
    }
}

// A length of 4 covers just "<a/>", so the text after it cannot make the document malformed. The
// second parse adds its events to the same recorder. init is not called here, and parsing works
// without it.
TEST(CCSAXParserTest, OnlyTheGivenLengthIsParsedAndTheParserIsReusable)
{
    Recorder recorder;
    CCSAXParser parser;
    parser.setDelegator(&recorder);
    std::string xml = "<a/>garbage that is not parsed";
    EXPECT_TRUE(parser.parse(xml.data(), 4));
    EXPECT_TRUE(parser.parse("<b/>", 4));
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas
    // into extra macro arguments.
    EXPECT_EQ(recorder.events, (Events{"start a", "end a", "start b", "end b"}));
}

TEST(CCSAXParserTest, MalformedDocumentsFailWithTheXmlErrorLogged)
{
    const std::string cases[] = {
        "<a><b></a>", "<a>", "<a x=\"1></a>", "", "not xml at all <", "<a></a><b></b><",
        std::string(200, '<'),
    };
    for (const std::string& xml : cases)
    {
        Recorder recorder;
        CCSAXParser parser;
        parser.setDelegator(&recorder);
        StdoutCapture cap;
        EXPECT_FALSE(parser.parse(xml.data(), static_cast<unsigned>(xml.size()))) << xml;
        std::vector<std::string> lines = cap.lines();
        ASSERT_EQ(lines.size(), 1u) << xml;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(lines[0].rfind("Lantern: CCSAXParser: XML error: ", 0), 0u) << lines[0];
        // "<a><b></a>" opens two elements before its error, yet neither is reported: a delegator
        // sees nothing of a document that fails.
        EXPECT_TRUE(recorder.events.empty()) << xml;
    }
    // Five thousand nested elements, none of them closed, must end in a plain false return however
    // deep the nesting goes.
    std::string deep;
    for (int i = 0; i < 5000; i++)
    {
        deep += "<d>";
    }
    CCSAXParser parser;
    Recorder recorder;
    parser.setDelegator(&recorder);
    StdoutCapture cap;
    EXPECT_FALSE(parser.parse(deep.data(), static_cast<unsigned>(deep.size())));
    // A null buffer is refused even when the length claims 10 bytes.
    EXPECT_FALSE(parser.parse(nullptr, 10));
}

TEST(CCSAXParserTest, FilesAreReadThroughTheFileUtilities)
{
    lantern::test::TempDir dir;
    std::string good = dir.write("map.xml", "<map><layer name=\"a\"/></map>");
    std::string bad = dir.write("bad.xml", "<map>");
    std::string empty = dir.write("empty.xml", "");
    Recorder recorder;
    CCSAXParser parser;
    parser.setDelegator(&recorder);
    // The overload with one argument takes a path, while the one with a length takes the XML
    // itself.
    EXPECT_TRUE(parser.parse(good.c_str()));
    EXPECT_EQ(recorder.events, (Events{"start map", "start layer name=a", "end layer", "end map"}));
    StdoutCapture cap;
    EXPECT_FALSE(parser.parse(bad.c_str()));
    EXPECT_FALSE(parser.parse(empty.c_str()));
    EXPECT_FALSE(parser.parse(dir.file("missing.xml").c_str()));
    // Still the four events of the good file: even the opened map element of bad.xml was not
    // reported.
    EXPECT_EQ(recorder.events.size(), 4u);
    CCFileUtils::purgeFileUtils();
}
