/*
 * Checks the XXTEA functions against fixed cipher texts and by round trips, and pins down what odd
 * keys and damaged input lead to. Two helpers wrap the C interface: they pass strings in, check
 * the zero byte after the counted output, copy the result and free the buffer, which the caller
 * owns. The decrypting helper turns a null result into false, so tests can assert a refusal
 * directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/xxtea/xxtea.h"

namespace {

std::string hex(const unsigned char* p, xxtea_long n)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (xxtea_long i = 0; i < n; i++)
    {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::string encrypt(const std::string& data, const std::string& key)
{
    xxtea_long len = 99;
    unsigned char* out = xxtea_encrypt(reinterpret_cast<const unsigned char*>(data.data()),
                                       static_cast<xxtea_long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(key.data()),
                                       static_cast<xxtea_long>(key.size()), &len);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(out[len], 0);
    std::string result(reinterpret_cast<char*>(out), len);
    std::free(out);
    return result;
}

bool decrypt(const std::string& data, const std::string& key, std::string* plain)
{
    // Starts nonzero so that the check for 0 on failure proves the call wrote it.
    xxtea_long len = 99;
    unsigned char* out = xxtea_decrypt(reinterpret_cast<const unsigned char*>(data.data()),
                                       static_cast<xxtea_long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(key.data()),
                                       static_cast<xxtea_long>(key.size()), &len);
    if (!out)
    {
        EXPECT_EQ(len, 0u);
        return false;
    }
    EXPECT_EQ(out[len], 0);
    plain->assign(reinterpret_cast<char*>(out), len);
    std::free(out);
    return true;
}

}  // namespace

TEST(Xxtea, KnownVectors)
{
    struct Case { std::string data, key, cipher; };
    // Data is padded to whole 4-byte words and a length word is added, so 5 bytes give 8 + 4 = 12,
    // or 24 hex digits.
    const Case cases[] = {
        {"hello", "key", "6e3cff4b67f75e4c6bd3c86e"},
        {"", "x", "00000000"},
        {"Lantern engine!!", "0123456789abcdef", "405f1fee189a70ce017f6987c20f89ce7c270a78"},
        {std::string("\x00\x01\x02\x03\x04\x05\x06", 7), "secretkeysecretkeyXX", "99163e01ce19b05621947c01"},
    };
    for (const Case& c : cases)
    {
        std::string cipher = encrypt(c.data, c.key);
        EXPECT_EQ(hex(reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()), c.cipher) << c.data;
        std::string plain;
        // Empty data yields the length word alone, which decryption refuses, so there is no round
        // trip to check.
        if (!c.data.empty())
        {
            ASSERT_TRUE(decrypt(cipher, c.key, &plain));
            EXPECT_EQ(plain, c.data);
        }
    }
}

TEST(Xxtea, KeyIsPaddedOrCutToSixteenBytes)
{
    EXPECT_EQ(encrypt("12345", "abc"), encrypt("12345", std::string("abc") + std::string(13, '\0')));
    // Bytes after the sixteenth have no effect on the result.
    EXPECT_EQ(encrypt("12345", "0123456789abcdefWXYZ"), encrypt("12345", "0123456789abcdef"));
    EXPECT_EQ(encrypt("12345", "k").size(), 12u);
}

TEST(Xxtea, InvalidCipherTextsFail)
{
    std::string plain;
    EXPECT_FALSE(decrypt(encrypt("", "k"), "k", &plain));  // the length word alone
    EXPECT_FALSE(decrypt("", "k", &plain));
    EXPECT_FALSE(decrypt("1234567", "k", &plain));          // not whole words
    std::string cipher = encrypt("some longer plain text", "right");
    EXPECT_FALSE(decrypt(cipher, "wrong", &plain));
    // One flipped bit must be enough for a refusal, even with the right key.
    cipher[3] ^= 0x40;
    EXPECT_FALSE(decrypt(cipher, "right", &plain));
}
