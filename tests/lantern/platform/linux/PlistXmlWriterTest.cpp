/*
 * Checks that plist values survive the trip to XML text and back, including bytes that XML 1.0
 * cannot hold. The first test writes a dictionary of awkward strings and keys, reads it back and
 * compares the two. The second fixes the border between text written as it is and text written as
 * base64, and the third feeds hand-written documents to the reader alone, both good and bad. The
 * tests share no state beyond two small helpers.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/PlistValue.h"
#include "platform/linux/PlistXmlReader.h"
#include "platform/linux/PlistXmlWriter.h"

using lantern::host::PlistValue;
using lantern::host::PlistXmlReader;
using lantern::host::PlistXmlWriter;

namespace {

bool readXml(const std::string& xml, PlistValue& out, std::string* error = nullptr)
{
    // The reader always needs a string for its message, so a local one takes it and is copied out
    // only when the caller asked for it.
    std::string why;
    const bool ok = PlistXmlReader::read(xml.data(), xml.size(), out, why);
    if (error)
    {
        *error = why;
    }
    return ok;
}

std::string allBytes()
{
    std::string s;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; b++)
    {
        s += static_cast<char>(b);
    }
    return s;
}

}  // namespace

// Every string and key comes back byte for byte, and the document is one XML 1.0 can hold.
TEST(PlistXmlWriter, StringsAndKeysKeepEveryByteInWellFormedXml)
{
    PlistValue root = PlistValue::makeDictionary();
    PlistValue list = PlistValue::makeArray();
    // The text with a NUL inside gives its length, 10, since a plain literal would end at the NUL.
    const std::string texts[] = {"line1\r\nline2\rend",
                                 "\r",
                                 "\r\n",
                                 " \t\n ",
                                 "   ",
                                 "\n",
                                 "a & <b> ]]> c",
                                 std::string("nul\0inside", 10),
                                 "\x01\x1f",
                                 "caf\xc3\xa9 \xf0\x9f\x98\x80",
                                 "\xc3",
                                 "\xc0\x80",
                                 "\xed\xa0\x80",
                                 "\xef\xbf\xbe",
                                 "\xf4\x90\x80\x80",
                                 "",
                                 allBytes()};
    int n = 0;
    for (const std::string& text : texts)
    {
        // The running number keeps the keys distinct and non-empty: the empty text, at index 15,
        // gets the key "#15".
        root.set(text + "#" + std::to_string(n++), PlistValue::makeString(text));
        list.append(PlistValue::makeString(text));
    }
    for (int b = 0; b < 256; b++)
    {
        // One-byte keys and values over the whole range; the count-and-character constructor also
        // holds the NUL byte.
        root.set(std::string(1, static_cast<char>(b)), PlistValue::makeString(std::string(1, static_cast<char>(b))));
    }
    root.set("list", list);
    const std::string xml = PlistXmlWriter::toXml(root);
    EXPECT_TRUE(PlistXmlWriter::isXmlText(xml));
    // A raw CR would be read back as a line feed, because XML normalises line ends, so it has to
    // be written as a character reference.
    EXPECT_EQ(xml.find('\r'), std::string::npos);
    EXPECT_NE(xml.find("<string>line1&#13;\nline2&#13;end</string>"), std::string::npos) << xml;
    PlistValue back;
    ASSERT_TRUE(readXml(xml, back)) << xml;
    EXPECT_EQ(back, root);
    // Keys are compared as a list too, which pins their order.
    EXPECT_EQ(back.keys(), root.keys());
}

TEST(PlistXmlWriter, OnlyTextXmlCannotHoldIsEncoded)
{
    // The entries sit on the edges of what is allowed: U+D7FF, U+E000, U+FFFD, U+10000 and
    // U+10FFFF pass, while their neighbours and malformed UTF-8 do not.
    const struct
    {
        std::string text;
        bool plain;
    } cases[] = {
        {"plain", true},
        {"tab\tlf\ncr\r", true},
        {"\x7f", true},
        {"\xc2\x80 \xed\x9f\xbf \xee\x80\x80 \xef\xbf\xbd \xf0\x90\x80\x80 \xf4\x8f\xbf\xbf", true},
        {std::string(1, '\0'), false},
        {"\x08", false},
        {"\x0b", false},
        {"\x1f", false},
        {"\x80", false},          // a continuation byte alone
        {"\xc1\xbf", false},      // overlong
        {"\xe0\x9f\xbf", false},  // overlong
        {"\xed\xa0\x80", false},  // a surrogate
        {"\xef\xbf\xbe", false},  // U+FFFE
        {"\xef\xbf\xbf", false},  // U+FFFF
        {"\xf4\x90\x80\x80", false},
        {"\xf0\x9f\x98", false},  // cut short
        {"\xff", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(PlistXmlWriter::isXmlText(c.text), c.plain);
        const std::string xml = PlistXmlWriter::toXml(PlistValue::makeString(c.text));
        EXPECT_EQ(xml.find("encoding=\"base64\"") == std::string::npos, c.plain) << xml;
    }
    // The byte 0x01 splits into the six-bit groups 0 and 16, which are A and Q, and two pads fill
    // the group of four.
    EXPECT_NE(PlistXmlWriter::toXml(PlistValue::makeString("\x01")).find("<string encoding=\"base64\">AQ==</string>"),
              std::string::npos);
}

TEST(PlistXmlReader, EncodedStringsAndKeysAreDecodedAndBadOnesRefused)
{
    PlistValue v;
    // "awE=" decodes to the bytes 6B 01 and "YQB6" to 61 00 7A; the line breaks and blanks around
    // the second are skipped.
    ASSERT_TRUE(readXml("<plist><dict><key encoding=\"base64\">awE=</key><string encoding=\"base64\">\n  YQB6\n"
                        "</string><key>cr</key><string>a&#13;&#xD;\r\nb</string></dict></plist>",
                        v));
    ASSERT_EQ(v.count(), 2u);
    EXPECT_EQ(v.keys()[0], "k\x01");
    EXPECT_EQ(v.values()[0].text(), std::string("a\0z", 3));
    EXPECT_EQ(v.find("cr")->text(), "a\r\r\nb");  // a raw CR LF is a line end, as XML has it

    // "Q=" is bad because base64 comes in groups of four characters and this has two.
    const struct
    {
        const char* xml;
        const char* error;
    } bad[] = {
        {"<plist><string encoding=\"hex\">00</string></plist>", "unknown encoding \"hex\" of <string>"},
        {"<plist><dict><key encoding=\"rot13\">x</key><true/></dict></plist>", "unknown encoding \"rot13\" of <key>"},
        {"<plist><string encoding=\"base64\">Q=</string></plist>", "bad base64 in <string>"},
        {"<plist><dict><key encoding=\"base64\">Q=</key><true/></dict></plist>", "bad base64 in <key>"},
    };
    for (const auto& c : bad)
    {
        // The preset value shows that a failed read leaves the output as it was.
        PlistValue out = PlistValue::makeString("untouched");
        std::string error;
        EXPECT_FALSE(readXml(c.xml, out, &error)) << c.xml;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(out.text(), "untouched");
    }
}
