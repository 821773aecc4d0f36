/*
 * Tests the loader of binary editor files against images from two sources: one laid out byte by
 * byte here, and those CsbWriter makes from JSON. Good images are bound and turned back into
 * JSON-like text by dump(), so a whole tree is checked with one string comparison. Other tests
 * alter single fields of an image before binding, to pin down how odd values read and which damage
 * is refused with which log line. The loader points into the buffer it is given, so each image has
 * to outlive its loader.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "extensions/Studio/Json/CocoLoader.h"
#include "support/CsbWriter.h"
#include "support/TestHelpers.h"

using namespace lantern::extension;
using lantern::test::CsbWriter;
using lantern::test::StdoutCapture;

namespace {

// Writes the low byte first whatever the host's byte order. The root's member index -1 becomes ff
// ff.
void put16(std::string& s, size_t at, int16_t v)
{
    s[at] = static_cast<char>(v & 0xff);
    s[at + 1] = static_cast<char>((v >> 8) & 0xff);
}

// Low byte first, like put16(): 292 (0x124) is stored as 24 01 00 00. The string must already be
// long enough, since indexing does not grow it.
void put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// The minimal panel file, laid out by hand from the format description: three classes,
// eleven nodes, no compression, 524 bytes.
std::string handBuiltPanel()
{
    // The order fixes the pool offsets: the empty text is at 0, "Root" at 1, "Widget" at 6,
    // "Options" at 13. With one NUL after each text the pool takes 144 bytes.
    const char* strings[] = {"", "Root", "Widget", "Options", "version", "designWidth", "designHeight",
                             "widgetTree", "classname", "options", "children", "width", "height", "name",
                             "1.6.0.0", "960", "640", "Panel", "100", "50", "root"};
    std::string pool;
    std::vector<uint32_t> at;
    for (const char* s : strings)
    {
        // Taken before the text is appended, so the offset is that of its first character.
        at.push_back(static_cast<uint32_t>(pool.size()));
        pool += s;
        pool += '\0';
    }
    // Turns a text into its pool offset. A text missing from the table gives 0xffffffff, far
    // outside the pool.
    auto str = [&](const char* s) {
        for (size_t i = 0; i < at.size(); ++i)
            if (std::strcmp(strings[i], s) == 0)
                return at[i];
        return uint32_t(0xffffffff);
    };
    // Three descriptors of 12 bytes, ten attributes of 8 and eleven nodes of 16 make 36 + 80 + 176
    // = 292. Bytes that no later line writes stay zero.
    std::string block(292, '\0');
    // Object descriptors: class name, attribute array offset.
    const char* classes[] = {"Root", "Widget", "Options"};
    // Byte offsets within the attribute area. Root has four entries of 8 bytes, so Widget's start
    // at 32, and Widget's three more put Options at 56.
    const uint32_t arrays[] = {0, 32, 56};
    for (int i = 0; i < 3; ++i)
    {
        put32(block, 12 * i + 4, str(classes[i]));
        put32(block, 12 * i + 8, arrays[i]);
    }
    const struct
    {
        char letter;
        const char* name;
    } attribs[] = {{'S', "version"}, {'T', "designWidth"}, {'T', "designHeight"}, {'Q', "widgetTree"},
                   {'S', "classname"}, {'Q', "options"}, {'R', "children"},
                   {'T', "width"}, {'T', "height"}, {'S', "name"}};
    for (int i = 0; i < 10; ++i)
    {
        // The attribute area begins at 36, right behind the descriptors. The letter takes the
        // first byte of an entry and the name offset its last four.
        block[36 + 8 * i] = attribs[i].letter;
        put32(block, 36 + 8 * i + 4, str(attribs[i].name));
    }
    // obj picks a class and attr a member within it; the root is no member, hence -1. children is
    // a byte offset in the node area: widgetTree's 80 is 80 / 16 = node 5, and its count of 3
    // takes nodes 5 to 7. Children of one node must therefore lie side by side.
    const struct
    {
        int16_t obj, attr;
        uint8_t count;
        const char* value;
        uint32_t children;
    } nodes[] = {{0, -1, 4, "", 16},   {0, 0, 0, "1.6.0.0", 0}, {0, 1, 0, "960", 0}, {0, 2, 0, "640", 0},
                 {0, 3, 3, "", 80},    {1, 0, 0, "Panel", 0},   {1, 1, 3, "", 128},  {1, 2, 0, "", 0},
                 {2, 0, 0, "100", 0},  {2, 1, 0, "50", 0},      {2, 2, 0, "root", 0}};
    for (int i = 0; i < 11; ++i)
    {
        const size_t n = 116 + 16 * i;
        put16(block, n, nodes[i].obj);
        put16(block, n + 2, nodes[i].attr);
        block[n + 4] = static_cast<char>(nodes[i].count);
        put32(block, n + 8, str(nodes[i].value));
        put32(block, n + 12, nodes[i].children);
    }
    block += pool;
    std::string image(88, '\0');
    // The data size leaves out the 88-byte header: 292 + 144 = 436. The three area offsets after
    // it also count from the end of the header.
    put32(image, 64, static_cast<uint32_t>(block.size()));
    put32(image, 76, 36);
    put32(image, 80, 116);
    put32(image, 84, 292);
    return image + block;
}

// Describes the same tree as handBuiltPanel(), so the hand-made and the written image can be
// checked against each other.
const char* kPanelJson = R"({"version":"1.6.0.0","designWidth":960,"designHeight":640,)"
                         R"("widgetTree":{"classname":"Panel","options":{"width":100,"height":50,"name":"root"},)"
                         R"("children":[]}})";

// The tree below a node as JSON-like text: members as "name":value, array elements bare,
// texts quoted, numbers and booleans as stored.
std::string dump(CocoLoader& loader, stExpCocoNode* node, bool named)
{
    std::string out;
    if (named)
        out += std::string("\"") + node->GetName(&loader) + "\":";
    // 0 is null, 1 false, 2 true, 3 an object, 4 an array and 5 a text. What remains is a number,
    // put out as its stored text without conversion.
    const int type = node->GetType(&loader);
    if (type == 3 || type == 4)
    {
        out += type == 3 ? "{" : "[";
        // Children are contiguous, so children + i reaches each of them. Only an object's children
        // are dumped with names, and with a count of 0 the pointer is not used.
        stExpCocoNode* children = node->GetChildArray(&loader);
        for (int i = 0; i < node->GetChildNum(); ++i)
            out += (i ? "," : "") + dump(loader, children + i, type == 3);
        out += type == 3 ? "}" : "]";
    }
    else if (type == 5)
        out += std::string("\"") + node->GetValue(&loader) + "\"";
    else if (type == 0)
        out += "null";
    else if (type == 1 || type == 2)
        out += type == 2 ? "true" : "false";
    else
        out += node->GetValue(&loader);
    return out;
}

// Takes the image by value because the loader works on the buffer it gets and may change it. The
// parameter outlives the loader, and the returned text is a copy that depends on neither.
std::string bindAndDump(std::string image)
{
    CocoLoader loader;
    if (!loader.ReadCocoBinBuff(&image[0], image.size()))
        return "(refused)";
    return dump(loader, loader.GetRootCocoNode(), false);
}

// Offset of a text in the stored image's string pool.
uint32_t poolOffset(const std::string& image, const std::string& text)
{
    const size_t pool = 88 + CsbWriter::header(image, CsbWriter::kStringOffset);
    // The NUL on both sides lets only a whole entry match, so "s" is not found at the end of a
    // longer text. Starting one byte before the pool gives its first entry a leading byte to match
    // as well.
    const size_t at = image.find(std::string("\0", 1) + text + std::string("\0", 1), pool - 1);
    // The match begins at the leading NUL, so the text itself is one byte further on. The text has
    // to be in the pool for the result to mean anything.
    return static_cast<uint32_t>(at + 1 - pool);
}

// Checks the layout first, then that the loader's pointers are addresses inside image itself, and
// last the names and values reached through them.
TEST(CocoLoaderTest, TheHandBuiltPanelBindsInPlace)
{
    std::string image = handBuiltPanel();
    ASSERT_EQ(524u, image.size());
    // Bytes 64 to 87 of the header, low byte first: 0x1b4 is the data size 436, and 0x24, 0x74 and
    // 0x124 are the area offsets 36, 116 and 292. The fields between are zero.
    const unsigned char headerTail[] = {0xb4, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                        0x24, 0, 0, 0, 0x74, 0, 0, 0, 0x24, 0x01, 0, 0};
    EXPECT_EQ(0, std::memcmp(image.data() + 64, headerTail, sizeof headerTail));

    CocoLoader loader;
    ASSERT_TRUE(loader.ReadCocoBinBuff(&image[0], image.size()));
    EXPECT_EQ(reinterpret_cast<char*>(loader.GetRootCocoNode()), &image[88 + 116]);
    EXPECT_EQ(reinterpret_cast<char*>(loader.GetFileHeader()), &image[0]);
    EXPECT_EQ(loader.GetMemoryAddr_String(), &image[88 + 292]);
    stExpCocoNode* root = loader.GetRootCocoNode();
    EXPECT_STREQ("Root", root->GetName(&loader));
    EXPECT_STREQ("Options", loader.GetCocoObjectDescArray()[2].GetName(&loader));
    EXPECT_STREQ("designWidth", loader.GetCocoObjectDescArray()[0].GetAttribDescArray(&loader)[1].GetName(&loader));
    EXPECT_EQ(R"({"version":"1.6.0.0","designWidth":960,"designHeight":640,)"
              R"("widgetTree":{"classname":"Panel","options":{"width":100,"height":50,"name":"root"},"children":[]}})",
              dump(loader, root, false));

    // Binding again, even another image, changes nothing.
    std::string other = CsbWriter::fromJson(R"({"a":1})");
    EXPECT_TRUE(loader.ReadCocoBinBuff(&other[0], other.size()));
    EXPECT_EQ(root, loader.GetRootCocoNode());
}

// Binds each document stored and compressed, and both forms must dump to the same text.
TEST(CocoLoaderTest, TheWriterRoundTripsStoredAndCompressed)
{
    const std::string docs[] = {
        kPanelJson,
        R"({"a":[1,"x",true,false,null,[2,[3]],{"k":"v"},{"k":"w"},{}],"b":{"c":{"d":-1.5}},"e":""})",
        R"({"res":{"resourceType":1,"path":"a.png","plistFile":"s.plist"},"other":{"path":"b.png","resourceType":0}})",
    };
    // Only the third document changes on the way. Its two objects come back with the members path,
    // plistFile and resourceType in that order, and the one that had no plistFile gains it as an
    // empty text.
    const std::string expected[] = {
        kPanelJson,
        R"({"a":[1,"x",true,false,null,[2,[3]],{"k":"v"},{"k":"w"},{}],"b":{"c":{"d":-1.5}},"e":""})",
        R"({"res":{"path":"a.png","plistFile":"s.plist","resourceType":1},)"
        R"("other":{"path":"b.png","plistFile":"","resourceType":0}})",
    };
    for (size_t i = 0; i < 3; ++i)
    {
        for (bool compressed : {false, true})
        {
            SCOPED_TRACE(docs[i] + (compressed ? " (zlib)" : " (stored)"));
            const std::string image = CsbWriter::fromJson(docs[i], compressed);
            ASSERT_FALSE(image.empty());
            // The compressed size in the header is zero for a stored image, so this makes sure
            // that both forms are really being tested.
            EXPECT_EQ(compressed, CsbWriter::header(image, CsbWriter::kCompressSize) != 0);
            EXPECT_EQ(expected[i], bindAndDump(image));
        }
    }
    // Ties the writer to the layout written by hand: a mistake shared by writer and loader would
    // pass the round trips above but not this.
    EXPECT_EQ(bindAndDump(handBuiltPanel()), bindAndDump(CsbWriter::fromJson(kPanelJson, true)));
}

TEST(CocoLoaderTest, ACompressedImageInflatesIntoItsOwnBuffer)
{
    std::string image = CsbWriter::fromJson(kPanelJson, true);
    const std::string copy = image;
    {
        // The inner scope destroys the loader before the final comparison, so that covers its
        // cleanup too.
        CocoLoader loader;
        ASSERT_TRUE(loader.ReadCocoBinBuff(&image[0], image.size()));
        char* node = loader.GetMemoryAddr_CocoNode();
        // The nodes must lie outside the caller's buffer, before its start or at or past its end.
        EXPECT_TRUE(node < &image[0] || node >= &image[0] + image.size());
        // Offsets resolve against the inflated block.
        EXPECT_STREQ("Panel", loader.GetRootCocoNode()->GetChildArray(&loader)[3].GetChildArray(&loader)[0].GetValue(&loader));
    }
    // Neither binding nor destroying the loader may write to a compressed image.
    EXPECT_EQ(copy, image);
}

// Pins how stored texts and count bytes turn into values. Most cases change one field of a written
// image, as plain JSON can't express the state they need.
TEST(CocoLoaderTest, ValueRules)
{
    struct Case
    {
        const char* name;
        std::string json;
        // May be null, for an image that is bound as written. Some documents carry an extra member
        // only so that the text the change points to is in the pool, such as "t":"x" for the bool
        // that reads "x".
        std::function<void(std::string&)> mutate;
        // An empty text means that binding is enough and the dump is not compared.
        std::string expected;
    };
    const Case cases[] = {
        {"string \"null\" reads as empty", R"({"s":"null"})", nullptr, R"({"s":""})"},
        {"number \"null\" stays", R"({"n":1,"s":"null"})",
         [](std::string& im) { CsbWriter::setNodeField(im, 1, CsbWriter::kValue, poolOffset(im, "null")); },
         R"({"n":null,"s":""})"},
        {"bool text \"0\" is false", R"({"b":true,"z":false})",
         [](std::string& im) { CsbWriter::setNodeField(im, 1, CsbWriter::kValue, poolOffset(im, "0")); },
         R"({"b":false,"z":false})"},
        {"empty bool text is true", R"({"b":false})",
         [](std::string& im) { CsbWriter::setNodeField(im, 1, CsbWriter::kValue, 0); }, R"({"b":true})"},
        {"bool text \"x\" is true", R"({"b":false,"t":"x"})",
         [](std::string& im) { CsbWriter::setNodeField(im, 1, CsbWriter::kValue, poolOffset(im, "x")); },
         R"({"b":true,"t":"x"})"},
        {"value element types come from the count byte", R"({"a":[1,"s",null]})",
         [](std::string& im) { CsbWriter::setNodeField(im, 2, CsbWriter::kChildNum, 5); }, R"({"a":["1","s",null]})"},
        {"255 children", (std::string(R"({"a":[)") + [] {
             // 255 is the largest number a count byte can hold, so this is the widest array one
             // node can describe.
             std::string s;
             for (int i = 0; i < 255; ++i)
                 s += (i ? ",0" : "0");
             return s;
         }() + "]}"), nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string image = CsbWriter::fromJson(c.json);
        ASSERT_FALSE(image.empty());
        if (c.mutate)
            c.mutate(image);
        if (c.expected.empty())
            EXPECT_NE("(refused)", bindAndDump(image));
        else
            EXPECT_EQ(c.expected, bindAndDump(image));
    }

    // The in-place rule sticks; names of objects and value elements.
    std::string image = CsbWriter::fromJson(R"({"s":"null","a":[{"k":1},"v"]})");
    // An element of an array has no member name, so its name sits in a field it does not otherwise
    // need: the value for an object element, the children offset for a value element. Here node 3
    // is the object and node 4 the text "v".
    CsbWriter::setNodeField(image, 3, CsbWriter::kValue, poolOffset(image, "k"));
    CsbWriter::setNodeField(image, 4, CsbWriter::kChildArray, poolOffset(image, "s"));
    CocoLoader loader;
    ASSERT_TRUE(loader.ReadCocoBinBuff(&image[0], image.size()));
    stExpCocoNode* members = loader.GetRootCocoNode()->GetChildArray(&loader);
    EXPECT_STREQ("", members[0].GetValue(&loader));
    // Read twice on purpose: the first read turns the stored "null" into an empty text, and the
    // second must find it still empty.
    EXPECT_STREQ("", members[0].GetValue(&loader));
    stExpCocoNode* elements = members[1].GetChildArray(&loader);
    EXPECT_STREQ("k", elements[0].GetName(&loader));
    EXPECT_STREQ("s", elements[1].GetName(&loader));
    // A value element keeps its type in the count byte and its name in the children field, so
    // neither may be taken for real children.
    EXPECT_EQ(0, elements[1].GetChildNum());
    EXPECT_EQ(nullptr, elements[1].GetChildArray(&loader));
    EXPECT_EQ(4, members[1].GetType(&loader));
}

// Each image must be refused for the expected reason and not merely fail, so a check that another
// one hides would show here.
TEST(CocoLoaderTest, DamagedImagesAreRefusedWithALogLine)
{
    const std::string panel = CsbWriter::fromJson(kPanelJson);
    // The 257 arrays sit inside the root object's member. With 256 the same shape binds, as the
    // last line of the test shows.
    const std::string deep = CsbWriter::fromJson("{\"a\":" + std::string(257, '[') + std::string(257, ']') + "}");
    struct Case
    {
        const char* name;
        const char* reason;
        std::function<std::string()> make;
    };
    using W = CsbWriter;
    // Several edits sit right at a limit. A compressed size of s.size() - 87 claims one byte more
    // than the s.size() - 88 behind the header. A string offset 8 past the node offset leaves 8
    // bytes where a node takes 16. A data size one too large or one too small gives two different
    // reasons, since inflating either ends early or runs out of room.
    const Case cases[] = {
        {"empty", "shorter than its header", [] { return std::string(); }},
        {"shorter than the header", "shorter than its header",
         [&] { std::string s = panel; W::truncate(s, 87); return s; }},
        {"truncated data", "areas out of order or outside the data",
         [&] { std::string s = panel; W::truncate(s, 300); return s; }},
        {"compressed size past the end", "compressed data runs past the end of the file",
         [&] { std::string s = W::compress(panel); W::setHeader(s, W::kCompressSize, s.size() - 87); return s; }},
        {"inflated length shorter than the data size", "inflated length differs from the data size",
         [&] { std::string s = W::compress(panel); W::setHeader(s, W::kDataSize, W::header(s, W::kDataSize) + 1); return s; }},
        {"inflated length longer than the data size", "compressed data does not inflate",
         [&] { std::string s = W::compress(panel); W::setHeader(s, W::kDataSize, W::header(s, W::kDataSize) - 1); return s; }},
        {"data size over the cap", "data size out of range",
         [&] { std::string s = W::compress(panel); W::setHeader(s, W::kDataSize, 65u << 20); return s; }},
        {"not a zlib stream", "compressed data does not inflate",
         [&] { std::string s = panel; W::setHeader(s, W::kCompressSize, 40); return s; }},
        {"areas out of order", "areas out of order or outside the data",
         [&] { std::string s = panel; W::setHeader(s, W::kAttribOffset, W::header(s, W::kNodeOffset) + 16); return s; }},
        {"string pool past the data", "areas out of order or outside the data",
         [&] { std::string s = panel; W::setHeader(s, W::kStringOffset, s.size()); return s; }},
        {"no room for a root node", "no root node",
         [&] { std::string s = panel; W::setHeader(s, W::kStringOffset, W::header(s, W::kNodeOffset) + 8); return s; }},
        {"pool without its final NUL", "string pool not terminated",
         [&] { std::string s = panel; W::dropFinalNul(s); return s; }},
        {"class index out of range", "class index out of range",
         [&] { std::string s = panel; W::setNodeField(s, 5, W::kObjIndex, 3); return s; }},
        {"member index out of range", "member index out of range",
         [&] { std::string s = panel; W::setNodeField(s, 10, W::kAttribIndex, 3); return s; }},
        {"value outside the pool", "value outside the string pool",
         [&] { std::string s = panel; W::setNodeField(s, 1, W::kValue, 1000); return s; }},
        {"child range past the node area", "child range outside the node area",
         [&] { std::string s = panel; W::setNodeField(s, 6, W::kChildNum, 255); return s; }},
        {"children offset not a multiple of 16", "child range outside the node area",
         [&] { std::string s = panel; W::setNodeField(s, 0, W::kChildArray, 20); return s; }},
        {"element name outside the pool", "element name outside the string pool",
         [] { std::string s = W::fromJson(R"({"a":[1]})"); W::setNodeField(s, 2, W::kChildArray, 999); return s; }},
        {"member name outside the pool", "member name outside the string pool",
         [&] { std::string s = panel; W::setAttribName(s, 2, 999); return s; }},
        {"a node that is its own child", "child ranges shared or cyclic",
         [&] { std::string s = panel; W::makeCycle(s, 4, 4); return s; }},
        {"a node whose child is the root", "child ranges shared or cyclic",
         [&] { std::string s = panel; W::makeCycle(s, 6, 0); return s; }},
        {"257 levels", "nested too deeply", [&] { return deep; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string image = c.make();
        // Started anew for each case, so a line logged for one can't satisfy the next.
        StdoutCapture out;
        CocoLoader loader;
        // The empty image is passed as a null pointer with length 0, so the length has to be
        // checked before the data is read.
        EXPECT_FALSE(loader.ReadCocoBinBuff(image.empty() ? nullptr : &image[0], image.size()));
        // After a refusal the loader must not offer a root, not even one that was found before the
        // damage was noticed.
        EXPECT_EQ(nullptr, loader.GetRootCocoNode());
        const std::string log = out.finish();
        EXPECT_NE(std::string::npos, log.find(std::string("Binary editor file refused: ") + c.reason)) << log;
    }
    // One level less binds.
    EXPECT_NE("(refused)", bindAndDump(CsbWriter::fromJson("{\"a\":" + std::string(256, '[') + std::string(256, ']') + "}")));
}

}  // namespace
