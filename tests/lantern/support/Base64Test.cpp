/*
 * Checks base64Decode against pairs of text and expected bytes, and against malformed padding.
 * Both tests go through decode(), which turns the result into a flag and a string and frees the
 * buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/base64.h"

using lantern::base64Decode;

namespace {

// Decodes text; returns false when base64Decode reports failure.
bool decode(const std::string& text, std::string* bytes)
{
    // Starts non-null so that failure shows only if base64Decode itself sets the pointer to null.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    int n = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                         static_cast<unsigned int>(text.size()), &out);
    if (!out)
    {
        EXPECT_EQ(n, 0);
        return false;
    }
    // The length is passed because decoded bytes may include zeros.
    bytes->assign(reinterpret_cast<char*>(out), n);
    delete[] out;
    return true;
}

}  // namespace

TEST(Base64, DecodesKnownTexts)
{
    struct Case { std::string text, bytes; };
    const Case cases[] = {
        {"", ""},
        {"YWJj", "abc"},
        {"YW\nJj", "abc"},
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QUI", ""},                    // pending digits without "=" are dropped
        {"Zm9vYmFy", "foobar"},
        {"Zm9v YmE=", "fooba"},
        {"TWFu\r\n!!TWFu", "ManMan"},   // foreign bytes are skipped
        {"+/+/", "\xfb\xff\xbf"},
        {"YWJj=ZZZZ", "abc"},           // "=" ends the text
    };
    for (const Case& c : cases)
    {
        std::string bytes;
        ASSERT_TRUE(decode(c.text, &bytes)) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

TEST(Base64, SingleDigitBeforePaddingFails)
{
    // One digit holds 6 bits, less than a byte. In the second text the good "abc" group does not
    // save the call.
    std::string bytes;
    EXPECT_FALSE(decode("Q=", &bytes));
    EXPECT_FALSE(decode("YWJjQ===", &bytes));
}
