/*
 * Tests a property list value: reading it from XML and binary bytes, writing it as XML, turning
 * numbers into text and looking up dictionary keys. The binary input is put together by
 * BinaryPlist: add() collects encoded objects and returns their indexes, refs() links them, and
 * build() lays out the file. Malformed cases are mostly small changes to well-formed input, and a
 * failed parse must leave the output value as it was. The last test grows, copies and shrinks a
 * dictionary while comparing look-ups with the expected entries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/PlistValue.h"
#include "platform/linux/PlistXmlWriter.h"

using lantern::host::PlistValue;
using lantern::host::PlistXmlWriter;

namespace {

// Passes the length along with the pointer, so binary lists with zero bytes inside arrive whole.
bool parse(const std::string& bytes, PlistValue& out)
{
    return PlistValue::parse(bytes.data(), bytes.size(), out);
}

// Builds binary property lists object by object; references are one byte unless set wider.
struct BinaryPlist
{
    std::vector<std::string> objects;
    // Bytes per entry of the offset table. One byte reaches offsets up to 255, so a larger file
    // needs 2.
    unsigned offsetSize = 1;
    unsigned refSize = 1;
    // Index of the root object, as returned by add().
    uint64_t top = 0;

    // The returned index is what refs() and top expect, so an object's children are normally added
    // before it.
    size_t add(const std::string& object)
    {
        objects.push_back(object);
        return objects.size() - 1;
    }
    // Puts kind in the high four bits and a count below 15 in the low four. Larger counts set the
    // low bits to 15 and follow as a two-byte integer, high byte first: 200 characters of ASCII
    // start with 5F 11 00 C8. The count is not checked against the body, which lets a test claim
    // more than it stores; counts above 65535 do not fit.
    static std::string marker(unsigned char kind, size_t count, const std::string& body)
    {
        std::string s;
        if (count < 15)
        {
            s += static_cast<char>(kind | count);
        }
        else
        {
            s += static_cast<char>(kind | 0x0F);
            s += '\x11';
            s += static_cast<char>(count >> 8);
            s += static_cast<char>(count & 0xFF);
        }
        return s + body;
    }
    static std::string ascii(const std::string& text) { return marker(0x50, text.size(), text); }
    static std::string integer(uint8_t v) { return std::string("\x10", 1) + static_cast<char>(v); }
    // A dictionary of n entries lists n key references and then n value references, so count is
    // passed apart from the list. width has to match refSize for the file to be well-formed.
    static std::string refs(unsigned char kind, const std::vector<size_t>& list, size_t count, unsigned width = 1)
    {
        std::string body;
        for (size_t r : list)
        {
            for (unsigned i = width; i > 0; i--)
            {
                body += static_cast<char>((r >> (8 * (i - 1))) & 0xFF);
            }
        }
        return marker(kind, count, body);
    }

    // Writes the 8-byte header, the objects, the offset table and a 32-byte trailer. An override
    // replaces only the number in the trailer, not the data it describes; 0 keeps the real number.
    std::string build(uint64_t objectCountOverride = 0, uint64_t tableOverride = 0) const
    {
        std::string out = "bplist00";
        std::vector<uint64_t> offsets;
        for (const std::string& o : objects)
        {
            // Offsets count from the start of the file, so the first object is at 8.
            offsets.push_back(out.size());
            out += o;
        }
        uint64_t table = out.size();
        for (uint64_t off : offsets)
        {
            // High byte first: offset 260 in two bytes is 01 04. With offsetSize 0 the loop writes
            // nothing and the table is empty.
            for (unsigned i = offsetSize; i > 0; i--)
            {
                out += static_cast<char>((off >> (8 * (i - 1))) & 0xFF);
            }
        }
        // Six unused bytes, two size bytes and three 8-byte numbers make up the 32 bytes.
        std::string trailer(6, '\0');
        trailer += static_cast<char>(offsetSize);
        trailer += static_cast<char>(refSize);
        auto be64 = [&](uint64_t v) {
            for (int i = 7; i >= 0; i--)
            {
                trailer += static_cast<char>((v >> (8 * i)) & 0xFF);
            }
        };
        be64(objectCountOverride ? objectCountOverride : objects.size());
        be64(top);
        be64(tableOverride ? tableOverride : table);
        return out + trailer;
    }
};

PlistValue sampleTree()
{
    PlistValue inner = PlistValue::makeDictionary();
    inner.set("count", PlistValue::makeInteger(-42));
    inner.set("ratio", PlistValue::makeReal(0.1));
    inner.set("on", PlistValue::makeBoolean(true));
    inner.set("off", PlistValue::makeBoolean(false));
    PlistValue list = PlistValue::makeArray();
    list.append(PlistValue::makeString(" spaced <&> text "));
    list.append(PlistValue::makeDate(1393675200));  // 2014-03-01T12:00:00Z
    // The explicit length is needed because the data begins with a zero byte, which would end a C
    // string at once.
    list.append(PlistValue::makeData(std::string("\x00\xff\x10\x80\x7f", 5)));
    list.append(inner);
    list.append(PlistValue::makeArray());
    PlistValue root = PlistValue::makeDictionary();
    root.set("name", PlistValue::makeString("caf\xc3\xa9"));
    root.set("list", list);
    // This is 2^53 + 1, which a double cannot hold, so a reader or writer that went through one
    // would return a neighbouring number.
    root.set("big", PlistValue::makeInteger(INT64_C(9007199254740993)));
    root.set("empty", PlistValue::makeDictionary());
    return root;
}

}  // namespace

TEST(PlistValue, XmlRoundTripKeepsKindsNestingAndOrder)
{
    PlistValue tree = sampleTree();
    std::string xml = PlistXmlWriter::toXml(tree);
    PlistValue back;
    ASSERT_TRUE(parse(xml, back)) << xml;
    EXPECT_EQ(back, tree) << xml;
    // Keys come back in the order of insertion, not sorted.
    EXPECT_EQ(back.keys(), (std::vector<std::string>{"name", "list", "big", "empty"}));
    EXPECT_NE(xml.find("<date>2014-03-01T12:00:00Z</date>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<data>AP8QgH8=</data>"), std::string::npos) << xml;
}

TEST(PlistValue, NumberTextReadsBackToTheSameValue)
{
    EXPECT_EQ(PlistValue::makeInteger(-7).numberText(), "-7");
    EXPECT_EQ(PlistValue::makeBoolean(true).numberText(), "1");
    EXPECT_EQ(PlistValue::makeBoolean(false).numberText(), "0");
    EXPECT_EQ(PlistValue::makeReal(0.5).numberText(), "0.5");
    // A whole real number is written without a decimal point.
    EXPECT_EQ(PlistValue::makeReal(2).numberText(), "2");
    EXPECT_EQ(PlistValue::makeReal(0.1).numberText(), "0.1");
    // Formatted with float precision; widened to double, 0.1f would show as roughly 0.1000000015.
    EXPECT_EQ(PlistValue::formatFloat(0.1f), "0.1");
}

TEST(PlistValue, ReadsXmlPlistForms)
{
    const char* xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "  <key>a</key><integer> 12 </integer>\n  <key>b</key><string></string>\n"
        "  <key>c</key><data>\n  YWJj\n  </data>\n  <key>a</key><real>1e3</real>\n"
        "  <key>amp</key><string>x &amp; y</string>\n</dict>\n</plist>\n";
    PlistValue v;
    ASSERT_TRUE(parse(xml, v));
    // Five keys are written but a occurs twice, so four entries remain.
    ASSERT_EQ(v.count(), 4u);
    EXPECT_EQ(v.find("a")->kind(), PlistValue::Kind::Real);  // a later key replaces in place
    EXPECT_EQ(v.keys()[0], "a");
    EXPECT_EQ(v.find("b")->text(), "");
    EXPECT_EQ(v.find("c")->text(), "abc");
    EXPECT_EQ(v.find("amp")->text(), "x & y");
}

TEST(PlistValue, ReadsBinaryPlist)
{
    BinaryPlist b;
    size_t kName = b.add(BinaryPlist::ascii("name"));
    // The count of 4 in the marker is in UTF-16 units: the last character takes a surrogate pair,
    // so three characters need four units.
    size_t vName = b.add(std::string("\x64\x00\x68\x00\xe9\xd8\x3d\xde\x00", 9));  // UTF-16 "hé" + U+1F600
    size_t kList = b.add(BinaryPlist::ascii("list"));
    size_t one = b.add(BinaryPlist::integer(200));
    size_t yes = b.add(std::string("\x09", 1));
    size_t real = b.add(std::string("\x23\x3f\xf8\x00\x00\x00\x00\x00\x00", 9));  // 1.5
    // Binary dates are doubles counting seconds from the start of 2001. These bytes hold
    // 1056849408, and the check below adds 978307200, the seconds from 1970 to 2001.
    size_t date = b.add(std::string("\x33\x41\xcf\x7f\x1f\x00\x00\x00\x00", 9));
    size_t data = b.add(std::string("\x42\x01\x02", 3));
    // Eight-byte integers are signed, so this is -2, while the one-byte C8 of the 200 above is
    // read as unsigned.
    size_t neg = b.add(std::string("\x13\xff\xff\xff\xff\xff\xff\xff\xfe", 9));
    size_t list = b.add(BinaryPlist::refs(0xA0, {one, yes, real, date, data, neg}, 6));
    // Two entries, four references: both keys first, then their values in the same order.
    b.top = b.add(BinaryPlist::refs(0xD0, {kName, kList, vName, list}, 2));
    PlistValue v;
    ASSERT_TRUE(parse(b.build(), v));
    EXPECT_EQ(v.find("name")->text(), "h\xc3\xa9\xf0\x9f\x98\x80");
    const PlistValue& items = *v.find("list");
    ASSERT_EQ(items.items().size(), 6u);
    EXPECT_EQ(items.items()[0].integerValue(), 200);
    EXPECT_TRUE(items.items()[1].boolValue());
    EXPECT_EQ(items.items()[2].realValue(), 1.5);
    EXPECT_EQ(items.items()[3].kind(), PlistValue::Kind::Date);
    EXPECT_EQ(items.items()[3].dateValue(), 978307200.0 + 1056849408.0);
    EXPECT_EQ(items.items()[4].text(), std::string("\x01\x02", 2));
    EXPECT_EQ(items.items()[5].integerValue(), -2);
}

TEST(PlistValue, MalformedXmlFailsCleanly)
{
    // Some cases break the structure, such as a key without a value or an unclosed element; others
    // have sound markup around a value that does not parse or exceeds 64 bits.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key>",
        "<plist version=\"1.0\"></plist>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>x</string></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
        "<plist><integer>12abc</integer></plist>",
        "<plist><integer>99999999999999999999999</integer></plist>",
        "<plist><real>fast</real></plist>",
        "<plist><date>yesterday</date></plist>",
        "<plist><data>Q=</data></plist>",
    };
    for (const char* xml : cases)
    {
        // The earlier value shows that a failed parse does not write a half-built result.
        PlistValue v = PlistValue::makeString("untouched");
        EXPECT_FALSE(parse(xml, v)) << xml;
        EXPECT_EQ(v.text(), "untouched") << xml;
    }
    // The 400 arrays are all closed again, so the nesting depth is the only reason to refuse this
    // text.
    std::string deep = "<plist>";
    for (int i = 0; i < 400; i++)
    {
        deep += "<array>";
    }
    for (int i = 0; i < 400; i++)
    {
        deep += "</array>";
    }
    PlistValue v;
    EXPECT_FALSE(parse(deep + "</plist>", v));
}

TEST(PlistValue, MalformedBinaryFailsCleanly)
{
    std::vector<std::pair<std::string, std::string>> cases;
    // A well-formed dictionary with one entry, made of three objects in 50 bytes, which the next
    // cases each spoil in one place.
    auto valid = [] {
        BinaryPlist b;
        size_t k = b.add(BinaryPlist::ascii("k"));
        size_t v = b.add(BinaryPlist::integer(1));
        b.top = b.add(BinaryPlist::refs(0xD0, {k, v}, 1));
        return b;
    };
    std::string good = valid().build();
    PlistValue check;
    // Shows that the starting point parses, so the failures below come from the change and not
    // from the builder.
    ASSERT_TRUE(parse(good, check));

    cases.push_back({"header only", "bplist00"});
    cases.push_back({"truncated trailer", good.substr(0, good.size() - 5)});
    cases.push_back({"too many objects", valid().build(1000)});
    // Places the table at 50, the very end of the file.
    cases.push_back({"offset table past the trailer", valid().build(0, good.size())});
    cases.push_back({"offset table inside the header", valid().build(0, 2)});
    {
        BinaryPlist b = valid();
        // Only the indexes 0 to 2 exist.
        b.top = 7;
        cases.push_back({"top object out of range", b.build()});
    }
    {
        BinaryPlist b = valid();
        b.offsetSize = 0;
        cases.push_back({"offset size 0", b.build()});
    }
    {
        BinaryPlist b = valid();
        // Only the trailer says 9; the references themselves are still one byte wide.
        b.refSize = 9;
        cases.push_back({"reference size 9", b.build()});
    }
    {
        BinaryPlist b;
        b.add(BinaryPlist::ascii("k"));
        b.top = b.add(BinaryPlist::refs(0xA0, {0, 9}, 2));
        cases.push_back({"reference out of range", b.build()});
    }
    {
        BinaryPlist b;
        // The low four bits give the size as a power of two: 4 stands for 16 bytes, of which one
        // follows, and the 5 below for 32.
        b.top = b.add(std::string("\x14\x00", 2));
        cases.push_back({"integer size 16 cut short", b.build()});
        BinaryPlist c;
        c.top = c.add(std::string("\x15\x00", 2));
        cases.push_back({"integer size 32", c.build()});
    }
    {
        BinaryPlist b;
        // Claims 200 characters and stores five.
        b.top = b.add(BinaryPlist::marker(0x50, 200, "short"));
        cases.push_back({"string longer than the file", b.build()});
        BinaryPlist c;
        // All 64 bits of the count are set, so adding it to a position wraps round; a bounds check
        // has to compare against the bytes that remain.
        c.top = c.add(std::string("\x5f\x13\xff\xff\xff\xff\xff\xff\xff\xff", 10));
        cases.push_back({"huge extended count", c.build()});
        BinaryPlist d;
        // At two bytes per unit this count of 2^63 - 1 comes to 2^64 - 2 bytes, and adding an
        // offset of 2 or more wraps round.
        d.top = d.add(std::string("\x6f\x13\x7f\xff\xff\xff\xff\xff\xff\xff", 10));
        cases.push_back({"huge UTF-16 count", d.build()});
    }
    {
        BinaryPlist b;
        b.top = b.add(BinaryPlist::refs(0xA0, {0}, 1));
        cases.push_back({"array containing itself", b.build()});
        BinaryPlist c;
        size_t k = c.add(BinaryPlist::ascii("k"));
        // Refers ahead to index 2, the dictionary added next, whose value is this array at index
        // 1.
        c.add(BinaryPlist::refs(0xA0, {2}, 1));
        c.top = c.add(BinaryPlist::refs(0xD0, {k, 1}, 1));
        cases.push_back({"cycle through a dictionary", c.build()});
    }
    {
        BinaryPlist b;
        size_t v = b.add(BinaryPlist::integer(1));
        // The same integer serves as key and value; the key is what makes it malformed.
        b.top = b.add(BinaryPlist::refs(0xD0, {v, v}, 1));
        cases.push_back({"integer key", b.build()});
    }
    {
        BinaryPlist b;
        // 300 objects need wider numbers: the offsets pass 255, and so do the indexes.
        b.offsetSize = 2;
        b.refSize = 2;
        b.add(BinaryPlist::integer(1));
        for (size_t i = 1; i < 300; i++)
        {
            // Each array holds just the object before it, so following the references from 299
            // down to 0 passes through 300 levels.
            b.add(BinaryPlist::refs(0xA0, {i - 1}, 1, 2));
        }
        b.top = 299;
        cases.push_back({"nesting too deep", b.build()});
    }
    {
        // Each level holds the level below twice: 2^60 leaves if expanded.
        BinaryPlist b;
        b.add(BinaryPlist::ascii("leaf"));
        for (size_t i = 1; i <= 60; i++)
        {
            b.add(BinaryPlist::refs(0xA0, {i - 1, i - 1}, 2));
        }
        // The whole file is only 286 bytes, so neither its size nor its object count gives the
        // expansion away.
        b.top = 60;
        cases.push_back({"shared subtree bomb", b.build()});
    }
    {
        BinaryPlist b;
        b.top = b.add(std::string("\x7a", 1));
        cases.push_back({"unknown marker", b.build()});
    }
    for (const auto& c : cases)
    {
        PlistValue v = PlistValue::makeString("untouched");
        std::string error;
        EXPECT_FALSE(PlistValue::parse(c.second.data(), c.second.size(), v, &error)) << c.first;
        // A refusal has to come with a message as well.
        EXPECT_FALSE(error.empty()) << c.first;
        EXPECT_EQ(v.text(), "untouched") << c.first;
    }
}

// A dictionary's keys past the few it walks: each found at its first entry as it grows, through
// in-place replacement, removal (the entries behind move up), a duplicate a reader appended,
// copies, and a large file read back (a walk per key would be 5e9 steps here).
TEST(PlistValue, KeysAreFoundAtTheirFirstEntryAsTheDictionaryChanges)
{
    auto key = [](int i) { return "key" + std::to_string(i); };
    PlistValue d = PlistValue::makeDictionary();
    for (int i = 0; i < 40; ++i)
    {
        d.set(key(i), PlistValue::makeInteger(i));
        // Looking up every key after each insertion covers the step at which the dictionary
        // changes its way of searching, whatever size that happens at.
        for (int j = 0; j <= i; ++j)
            ASSERT_EQ(d.find(key(j))->integerValue(), j) << i << " " << j;
        ASSERT_EQ(d.find(key(i + 1)), nullptr) << i;
    }
    d.set(key(3), PlistValue::makeString("three"));  // keeps its place
    EXPECT_EQ(d.count(), 40u);
    EXPECT_EQ(d.keys()[3], key(3));
    EXPECT_EQ(d.values()[3].text(), "three");

    // Unlike set(), appendEntry() adds an entry even if the key is there already.
    d.appendEntry(key(5), PlistValue::makeInteger(-5));  // a second entry of key5
    EXPECT_EQ(d.find(key(5))->integerValue(), 5);
    // Copied while key5 is still there twice and key0 is present, so the removals below would show
    // if the two shared entries.
    PlistValue copy = d;
    EXPECT_TRUE(d.remove(key(5)));  // the first one: the appended one is found now
    EXPECT_EQ(d.find(key(5))->integerValue(), -5);
    // Removing the first entry moves all the others, so each remembered position has to change.
    EXPECT_TRUE(d.remove(key(0)));
    EXPECT_FALSE(d.remove(key(0)));
    for (int j = 1; j < 40; ++j)
    {
        if (j != 3 && j != 5)
        {
            ASSERT_EQ(d.find(key(j))->integerValue(), j) << j;
        }
    }
    // The copy kept its own entries and index.
    EXPECT_EQ(copy.find(key(5))->integerValue(), 5);
    EXPECT_EQ(copy.find(key(0))->integerValue(), 0);
    // Assigning an empty dictionary must drop the old look-up data along with the entries.
    copy = PlistValue::makeDictionary();
    EXPECT_EQ(copy.find(key(1)), nullptr);
    while (d.count() > 2)
    {
        // Copied out before the removal changes the entries. With 39 entries left, the first one
        // taken is at index 19.
        const std::string middle = d.keys()[d.count() / 2];
        ASSERT_TRUE(d.remove(middle));  // back below the index
    }
    // Compares addresses: find() points into the dictionary's own values and does not hand out a
    // copy.
    EXPECT_EQ(d.find(d.keys()[1]), &d.values()[1]);

    const int n = 100000;
    PlistValue big = PlistValue::makeDictionary();
    for (int i = 0; i < n; ++i) big.set(key(i), PlistValue::makeString("v"));
    // The second pass finds every key again and replaces its value, so the count stays at n.
    for (int i = 0; i < n; ++i) big.set(key(i), PlistValue::makeInteger(i));
    EXPECT_EQ(big.count(), size_t(n));
    PlistValue back;
    ASSERT_TRUE(parse(PlistXmlWriter::toXml(big), back));
    for (int i = 0; i < n; ++i) ASSERT_EQ(back.find(key(i))->integerValue(), i) << i;
    EXPECT_EQ(back.keys()[n - 1], key(n - 1));
}
