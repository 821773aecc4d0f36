/*
 * Checks how files are read when some of them are signed, meaning that a known prefix stands
 * before XXTEA cipher text. The key and prefix live in shared settings: until they are set a file
 * comes back as it is on disk, and afterwards a file with the prefix is deciphered on the way in.
 * The tests write their own files into a temporary folder and read them back through the native
 * form, the dictionary loader and the Lua form.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "external/extra/helper/CZHelperFunc.h"
#include "external/extra/helper/SignedFileSettings.h"
#include "platform/CCFileUtils.h"
#include "support/LuaTestState.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "support/xxtea/xxtea.h"

using namespace lantern;

namespace {

// Builds a signed file's content: the signature as it is, followed by the cipher text. The length
// comes from the cipher call because cipher text may contain zero bytes, and the buffer is
// released with free() once copied.
std::string sign(const std::string& plain, const std::string& key, const std::string& signature)
{
    xxtea_long len = 0;
    unsigned char* c = xxtea_encrypt(reinterpret_cast<const unsigned char*>(plain.data()),
                                     static_cast<xxtea_long>(plain.size()),
                                     reinterpret_cast<const unsigned char*>(key.data()),
                                     static_cast<xxtea_long>(key.size()), &len);
    std::string out = signature + std::string(reinterpret_cast<char*>(c), len);
    std::free(c);
    return out;
}

}  // namespace

class CZHelperFuncTest : public testing::Test
{
protected:
    // The settings are shared by the whole process, so a key left set here would change how the
    // next test's files are read.
    void TearDown() override
    {
        SignedFileSettings::shared().clear();
        CCFileUtils::purgeFileUtils();
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    test::TempDir dir;
};

TEST_F(CZHelperFuncTest, SignedFilesAreDecipheredWhenDecryptionIsOn)
{
    const std::string plist = "<plist><dict><key>a</key><string>secret</string></dict></plist>";
    std::string path = dir.write("s.plist", sign(plist, "k3y", "SIGN"));
    unsigned long size = 0;

    unsigned char* raw = CZHelperFunc::getFileData(path.c_str(), "rb", &size);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 4), "SIGN");  // off: bytes as read
    // The buffer belongs to the caller and is released as an array, unlike the cipher's buffer in
    // sign().
    delete[] raw;

    // Set only after the raw read above, so the same file is seen both ways.
    SignedFileSettings::shared().set("k3y", "SIGN");
    unsigned char* plain = CZHelperFunc::getFileData(path.c_str(), "rb", &size);
    ASSERT_NE(plain, nullptr);
    // The reported size is that of the deciphered text, not of the longer file.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), size), plist);
    delete[] plain;
    // The loader gets the path of the signed file, so it can find the entry only if its own
    // reading deciphers too.
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(path.c_str());
    ASSERT_NE(dict, nullptr);
    EXPECT_STREQ(dynamic_cast<CCString*>(dict->objectForKey("a"))->getCString(), "secret");

    // Without the prefix a file is passed through even while decryption is on.
    std::string other = dir.write("p.txt", "plain text");
    unsigned char* asIs = CZHelperFunc::getFileData(other.c_str(), "rb", nullptr);  // no size wanted
    ASSERT_NE(asIs, nullptr);
    delete[] asIs;
}

TEST_F(CZHelperFuncTest, EmptyMissingAndUndecipherableFilesGiveNull)
{
    SignedFileSettings::shared().set("right", "SIGN");
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"empty.bin", ""},
        {"sign-only.bin", "SIGN"},
        {"wrong-key.bin", sign("some plain bytes here", "wrong", "SIGN")},
    };
    for (const Case& c : cases)
    {
        std::string path = dir.write(c.name, c.bytes);
        // A value no case would produce, so an untouched size can be told from one set to zero.
        unsigned long size = 77;
        test::StdoutCapture capture;
        unsigned char* data = CZHelperFunc::getFileData(path.c_str(), "rb", &size);
        if (std::string(c.name) == "sign-only.bin")
        {
            // Not longer than the sign: returned as read.
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(size, 4u);
            delete[] data;
            continue;
        }
        // Failure is a null pointer, and the caller's size keeps its old value: it must not be
        // relied on before the pointer is checked.
        EXPECT_EQ(data, nullptr) << c.name;
        EXPECT_EQ(size, 77u) << c.name;
    }
    unsigned long size = 77;
    test::StdoutCapture capture;
    EXPECT_EQ(CZHelperFunc::getFileData(dir.file("none").c_str(), "rb", &size), nullptr);
    EXPECT_EQ(size, 77u);
}

TEST_F(CZHelperFuncTest, LuaFormPushesTheWholeContentOrNothing)
{
    test::LuaTestState lua;
    // Zero bytes at the start, middle and end show that the length is used and not the first zero.
    const std::string bytes("\0a\0\xff\0", 5);
    const std::string path = dir.write("zeros.bin", bytes);
    // On success the old stack content is cleared, so the answer sits alone at index 1.
    lua_pushstring(lua.L, "left over");
    EXPECT_EQ(CZHelperFunc::getFileData(path.c_str(), lua.L), 1);
    ASSERT_EQ(lua_gettop(lua.L), 1);
    EXPECT_EQ(std::string(lua_tostring(lua.L, 1), lua_objlen(lua.L, 1)), bytes);

    lua_settop(lua.L, 0);
    lua_pushstring(lua.L, "kept");
    const std::string empty = dir.write("empty.bin", "");
    EXPECT_EQ(CZHelperFunc::getFileData(empty.c_str(), lua.L), 0);
    test::StdoutCapture capture;
    EXPECT_EQ(CZHelperFunc::getFileData(dir.file("missing.bin").c_str(), lua.L), 0);
    EXPECT_EQ(lua_gettop(lua.L), 1);  // nothing pushed, nothing cleared
}
