/*
 * Checks the digest, encoding and cipher helpers against published vectors, round trips and inputs
 * they refuse. Most tests call the Lua form of a helper, which pushes its answer and returns how
 * many values it pushed; the fixture turns that answer into a string and empties the stack, so
 * calls can follow one another on a single state. Refusals come back as nil, and several are also
 * looked up in the captured standard output. The native forms are called where buffer sizes or
 * untouched output matter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <memory>
#include <string>

#include "external/extra/crypto/CCCrypto.h"
#include "external/extra/crypto/base64/Base64.h"
#include "support/LuaTestState.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::extra::CCCrypto;

namespace {

// Reads two digits per byte. The loop condition needs a full pair, so an odd last digit is
// dropped: "0cc" gives the single byte 0x0c.
std::string unhex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        out.push_back(static_cast<char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    }
    return out;
}

// The array that bin2hex() returns belongs to the caller, and the unique_ptr frees it once the
// string has been copied.
std::string hex(const std::string& bytes)
{
    std::unique_ptr<char[]> h(CCCrypto::bin2hex(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size())));
    return h.get();
}

/** The one value a Lua form left on the stack: its bytes, or "nil". */
class CCCryptoTest : public testing::Test
{
protected:
    // The bytes are copied by their Lua length, so zero bytes inside survive, and the copy is made
    // before the stack is emptied. A nil answer and the string "nil" look the same to the caller.
    std::string result(int pushed)
    {
        EXPECT_EQ(pushed, 1);
        EXPECT_EQ(lua_gettop(lua.L), 1);
        std::string out = lua_isnil(lua.L, -1) ? "nil" : std::string(lua_tostring(lua.L, -1), lua_objlen(lua.L, -1));
        lua_settop(lua.L, 0);
        return out;
    }
    // Runs one AES form and returns its answer through result(). The stack is left empty, so two
    // calls may stand in one comparison, whichever is evaluated first.
    std::string aes(bool decrypt, const std::string& data, const std::string& key)
    {
        // If the forms did not clear this value, result() would find two values on the stack and
        // fail.
        lua_pushstring(lua.L, "left over");  // the forms empty the stack first
        const int n = decrypt ? CCCrypto::decryptAES256Lua(data.data(), static_cast<int>(data.size()), key.data(),
                                                           static_cast<int>(key.size()), lua.L)
                              : CCCrypto::encryptAES256Lua(data.data(), static_cast<int>(data.size()), key.data(),
                                                           static_cast<int>(key.size()), lua.L);
        return result(n);
    }
    test::LuaTestState lua;
};

TEST_F(CCCryptoTest, Md5VectorsRawAndHexAndTheStopAtAZeroByte)
{
    const struct { const char* text; const char* digest; } vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& v : vectors)
    {
        EXPECT_EQ(result(CCCrypto::MD5Lua(v.text, false, lua.L)), v.digest) << v.text;
        // The raw form gives the 16 digest bytes themselves, which may contain zeros, so they are
        // compared with the decoded hex.
        EXPECT_EQ(result(CCCrypto::MD5Lua(v.text, true, lua.L)), unhex(v.digest)) << v.text;
    }
    // MD5Lua() takes no length, so the text ends at the first zero byte and the digest is that of
    // "abc" alone.
    const char withZero[] = "abc\0def";
    EXPECT_EQ(result(CCCrypto::MD5Lua(withZero, false, lua.L)), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(CCCryptoTest, Md5OfFilesInChunksAndNilForAnUnreadableFile)
{
    test::TempDir dir;
    std::string big(5000, 'x');
    // A zero byte in the middle shows that the file form goes on to the end, unlike the text form.
    // The expected digest is taken over all 5000 bytes by the native call, which is given the
    // length.
    big[1234] = '\0';
    unsigned char expected[16];
    CCCrypto::MD5(big.data(), static_cast<int>(big.size()), expected);
    const std::string path = dir.write("big.bin", big);
    EXPECT_EQ(result(CCCrypto::MD5FileLua(path.c_str(), lua.L)),
              hex(std::string(reinterpret_cast<char*>(expected), 16)));
    // An empty file is a valid input: it gives the digest of no bytes, not nil.
    EXPECT_EQ(result(CCCrypto::MD5FileLua(dir.write("empty", "").c_str(), lua.L)), "d41d8cd98f00b204e9800998ecf8427e");

    unsigned char untouched[16];
    // The fill value shows whether a failed call wrote into the caller's buffer.
    std::memset(untouched, 0xAB, sizeof untouched);
    EXPECT_FALSE(CCCrypto::MD5File(dir.file("missing").c_str(), untouched));
    EXPECT_EQ(untouched[0], 0xAB);
    EXPECT_EQ(result(CCCrypto::MD5FileLua(dir.file("missing").c_str(), lua.L)), "nil");
}

// What is not a regular file is refused at once, named in the log: a pipe with no writer, a
// link to an endless device, a folder.
TEST_F(CCCryptoTest, Md5OfWhatIsNotARegularFileIsNilAtOnce)
{
    test::TempDir dir;
    const std::string fifo = dir.file("pipe");
    // Opening a pipe for reading normally waits for a writer, so a helper that just opened the
    // path would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.file("zero");
    // The link has to be followed to see what it is: reading through it would never reach an end.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const struct
    {
        std::string path;
        const char* cause;
    } cases[] = {{fifo, "not a regular file"},
                 {zero, "not a regular file"},
                 {dir.path(), "a directory"},
                 {dir.file("missing"), "no such file"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        test::StdoutCapture out;
        EXPECT_EQ(result(CCCrypto::MD5FileLua(c.path.c_str(), lua.L)), "nil");
        const std::string log = out.finish();
        // The log must give both the path and the cause, so each way of being refused can be told
        // apart.
        EXPECT_NE(log.find("[CCCrypto] MD5File(" + c.path + ") failed! (" + c.cause + ")"), std::string::npos) << log;
    }
}

TEST_F(CCCryptoTest, Base64Rfc4648VectorsBothWays)
{
    const struct { const char* plain; const char* coded; } vectors[] = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& v : vectors)
    {
        EXPECT_EQ(result(CCCrypto::encodeBase64Lua(v.plain, static_cast<int>(std::strlen(v.plain)), lua.L)), v.coded);
        EXPECT_EQ(result(CCCrypto::decodeBase64Lua(v.coded, lua.L)), v.plain);
    }
    // The explicit length of 3 keeps the leading zero byte. The bits of 00 ff 10 split into the
    // six-bit values 0, 15, 60 and 16, which are the characters A, P, 8 and Q.
    const std::string binary("\0\xff\x10", 3);
    EXPECT_EQ(result(CCCrypto::encodeBase64Lua(binary.data(), 3, lua.L)), "AP8Q");
    EXPECT_EQ(result(CCCrypto::decodeBase64Lua("AP8Q", lua.L)), binary);
}

TEST_F(CCCryptoTest, Base64EdgeCases)
{
    EXPECT_EQ(result(CCCrypto::encodeBase64Lua("", 0, lua.L)), "nil");
    EXPECT_EQ(result(CCCrypto::decodeBase64Lua("Zm9v\nYmFy", lua.L)), "foo");  // stops at the break
    // Padding in first place leaves no characters to decode, and an empty result is reported as
    // nil.
    EXPECT_EQ(result(CCCrypto::decodeBase64Lua("=Zm9v", lua.L)), "nil");
    EXPECT_EQ(result(CCCrypto::decodeBase64Lua("Zm9vY", lua.L)), "foo");  // a lone last character is ignored
    // Both lengths count a terminating zero: eight characters hold 6 bytes, plus 1 is 7; four
    // bytes need two groups of four characters, plus 1 is 9.
    EXPECT_EQ(Base64decode_len("Zm9vYmFy"), 7);
    EXPECT_EQ(Base64encode_len(4), 9);

    // A buffer one byte short: nothing is written and 0 comes back.
    char out[8];
    std::memset(out, '#', sizeof out);
    test::StdoutCapture capture;
    EXPECT_EQ(CCCrypto::encodeBase64(reinterpret_cast<const unsigned char*>("abcd"), 4, out, 8), 0);
    EXPECT_EQ(std::string(out, 8), "########");
    EXPECT_NE(capture.finish().find("CCCrypto::encodeBase64() - outputBufferLength too small"), std::string::npos);
    char fits[9];
    // The return value counts the terminating zero too: eight characters and one more make 9.
    EXPECT_EQ(CCCrypto::encodeBase64(reinterpret_cast<const unsigned char*>("abcd"), 4, fits, 9), 9);
    EXPECT_STREQ(fits, "YWJjZA==");
}

TEST_F(CCCryptoTest, Aes256EcbKnownBlockThroughThePaddedFraming)
{
    // ECB-AES256 block #1 of the NIST modes examples; a full block of padding follows it.
    const std::string key = unhex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::string plain = unhex("6bc1bee22e409f96e93d7e117393172a");
    const std::string cipher = aes(false, plain, key);
    ASSERT_EQ(cipher.size(), 32u);
    EXPECT_EQ(hex(cipher.substr(0, 16)), "f3eed1bdb5d2a03c064b5a7e3db181f8");
    EXPECT_EQ(aes(true, cipher, key), plain);

    const std::string text = "seventeen bytes!!";
    // Seventeen bytes run one past a block, so padding fills the second block up to 32.
    EXPECT_EQ(aes(false, text, key).size(), 32u);
    EXPECT_EQ(aes(true, aes(false, text, key), key), text);
    EXPECT_EQ(CCCrypto::getAES256KeyLength(), 32);
}

TEST_F(CCCryptoTest, Aes256KeyShapingAndFailures)
{
    const std::string shortKey = "short";
    // A key shorter than 32 bytes acts as if filled up with zero bytes: 5 characters and 27 zeros
    // make 32.
    EXPECT_EQ(aes(false, "payload", shortKey), aes(false, "payload", shortKey + std::string(27, '\0')));
    const std::string k32(32, 'k');
    // Past 32 bytes the key is cut, so two keys that differ only in their tails give the same
    // cipher text.
    EXPECT_EQ(aes(false, "payload", k32 + "tail one"), aes(false, "payload", k32 + "other tail"));

    const std::string emptyCipher = aes(false, "", "any key");
    // Even no data at all gets a full block of padding, hence 16 bytes.
    EXPECT_EQ(emptyCipher.size(), 16u);
    EXPECT_EQ(aes(true, emptyCipher, "any key"), "nil");  // decrypts to nothing

    struct Case { std::string data; std::string key; const char* log; };
    // The first entry is whole blocks under another key, so it gets as far as decoding and fails
    // there. The second is 17 bytes, which is not a multiple of 16, and is refused for its length.
    const Case failures[] = {
        {aes(false, "some secret text", "right key"), "wrong key", "[CCCrypto] cryptAES256(Decrypt) decode error"},
        {std::string(17, 'x'), "right key", "[CCCrypto] cryptAES256(Decrypt) alignment error"},
    };
    for (const Case& c : failures)
    {
        test::StdoutCapture capture;
        EXPECT_EQ(aes(true, c.data, c.key), "nil");
        EXPECT_NE(capture.finish().find(c.log), std::string::npos) << c.log;
    }

    // Native: an output buffer without room for the extra byte gives 0, silently.
    unsigned char out[16];
    test::StdoutCapture capture;
    // One byte pads to a block of 16, and the call wants room for one byte more, so 16 is just too
    // small.
    EXPECT_EQ(CCCrypto::cryptAES256(false, reinterpret_cast<const unsigned char*>("x"), 1, out, 16,
                                    reinterpret_cast<const unsigned char*>("k"), 1),
              0);
    EXPECT_EQ(capture.finish(), "");
}

TEST_F(CCCryptoTest, XxteaRoundTripAndFailure)
{
    // The length is passed because the text contains a zero byte: 5 + 1 + 9 = 15.
    const std::string plain("bytes\0with zero", 15);
    lua_settop(lua.L, 0);
    const std::string cipher = result(CCCrypto::encryptXXTEALua(plain.data(), 15, "key", 3, lua.L));
    ASSERT_NE(cipher, "nil");
    EXPECT_EQ(result(CCCrypto::decryptXXTEALua(cipher.data(), static_cast<int>(cipher.size()), "key", 3, lua.L)), plain);
    // A wrong key is noticed and gives nil rather than garbled bytes.
    EXPECT_EQ(result(CCCrypto::decryptXXTEALua(cipher.data(), static_cast<int>(cipher.size()), "other", 5, lua.L)),
              "nil");
    // Empty data does not survive the round trip as an empty string: what comes back is nil.
    const std::string ofEmpty = result(CCCrypto::encryptXXTEALua("", 0, "key", 3, lua.L));
    EXPECT_EQ(result(CCCrypto::decryptXXTEALua(ofEmpty.data(), static_cast<int>(ofEmpty.size()), "key", 3, lua.L)),
              "nil");
}

TEST(CCCryptoHex, Bin2hexIsLowerCaseHighNibbleFirst)
{
    // The bytes 0x00 and 0x0f check that leading zeros are kept, so every byte takes two
    // characters.
    const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
    std::unique_ptr<char[]> h(CCCrypto::bin2hex(bytes, 4));
    EXPECT_STREQ(h.get(), "000fa5ff");
}

}  // namespace
