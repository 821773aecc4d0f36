/*
 * Checks file access on Linux: loading property lists into dictionaries and arrays, writing them
 * back, looking up files and folders, and choosing the data and cache folders. The fixture
 * supplies temporary host directories, so relative names resolve in a throwaway bundle and written
 * files land in a scratch folder. Loading and writing are tested as a pair, because numbers turn
 * into strings on the way in and are therefore written as strings. Tests that expect a failure
 * also count the log lines it prints.
 */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"
#include "support/HostDirectories.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::host::HostPaths;
using lantern::host::HostSettings;

namespace {

// Holds seven top-level keys, one for each kind of value, and a nested array of five entries. The
// date and both data values have no counterpart among the loaded objects, so five keys and four
// entries are expected to remain.
const char* kMixedPlist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>s</key><string>text</string>"
    "<key>i</key><integer>42</integer>"
    "<key>r</key><real>0.5</real>"
    "<key>b</key><true/>"
    "<key>d</key><date>2014-03-01T12:00:00Z</date>"
    "<key>x</key><data>AAEC</data>"
    "<key>nested</key><dict><key>list</key><array><string>one</string><integer>2</integer>"
    "<array><false/></array><dict><key>k</key><string>v</string></dict><data>AA==</data></array></dict>"
    "</dict></plist>";

// A null object fails the cast as well, so a missing key yields the marker text and a readable
// mismatch, not a crash.
std::string str(CCObject* o)
{
    CCString* s = dynamic_cast<CCString*>(o);
    return s ? s->getCString() : std::string("<not a string>");
}

}  // namespace

class FileUtilsLinuxTest : public testing::Test
{
protected:
    void SetUp() override { fu = CCFileUtils::sharedFileUtils(); }
    void TearDown() override
    {
        test::RecordingScriptEngine::uninstall();
        // Objects from the create functions are autoreleased; purging the pools frees them here,
        // once the test body is done with them.
        CCPoolManager::purgePoolManager();
    }

    // Must stay declared before the two references below, which are bound to its members in
    // declaration order.
    test::HostDirectories m_host;
    const test::TempDir& m_bundle = m_host.bundle();
    const test::TempDir& m_dirs = m_host.dirs();
    CCFileUtils* fu = nullptr;
};

TEST_F(FileUtilsLinuxTest, PlistValuesBecomeStringsArraysAndDictionaries)
{
    m_bundle.write("mixed.plist", kMixedPlist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFile("mixed.plist");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 5u);  // the date and the data are left out
    EXPECT_EQ(str(dict->objectForKey("s")), "text");
    EXPECT_EQ(str(dict->objectForKey("i")), "42");
    EXPECT_EQ(str(dict->objectForKey("r")), "0.5");
    // Booleans load as the strings "1" and "0", not as boolean objects; the false inside the
    // nested array is checked the same way.
    EXPECT_EQ(str(dict->objectForKey("b")), "1");
    EXPECT_TRUE(dynamic_cast<CCString*>(dict->objectForKey("b"))->boolValue());
    EXPECT_EQ(dict->objectForKey("d"), nullptr);
    EXPECT_EQ(dict->objectForKey("x"), nullptr);

    CCDictionary* nested = dynamic_cast<CCDictionary*>(dict->objectForKey("nested"));
    ASSERT_NE(nested, nullptr);
    CCArray* list = dynamic_cast<CCArray*>(nested->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(str(list->objectAtIndex(0)), "one");
    EXPECT_EQ(str(list->objectAtIndex(1)), "2");
    EXPECT_EQ(str(dynamic_cast<CCArray*>(list->objectAtIndex(2))->objectAtIndex(0)), "0");
    EXPECT_EQ(str(dynamic_cast<CCDictionary*>(list->objectAtIndex(3))->objectForKey("k")), "v");
}

TEST_F(FileUtilsLinuxTest, WritingBackTurnsNumbersIntoStringsAndDropsOtherValues)
{
    m_bundle.write("mixed.plist", kMixedPlist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFile("mixed.plist");
    ASSERT_NE(dict, nullptr);
    // Boxed numbers and booleans are not among the kinds the writer knows. It leaves them out, and
    // the write as a whole still succeeds.
    dict->setObject(CCInteger::create(3), "boxed");
    dict->setObject(CCBool::create(true), "flag");
    std::string out = m_dirs.file("out.plist");
    ASSERT_TRUE(dict->writeToFile(out.c_str()));
    std::string xml = test::readFile(out);
    // The integer became a string when it was loaded, so its type is not restored. The search text
    // includes the line break and eight spaces, so a change of indentation fails here too.
    EXPECT_NE(xml.find("<key>i</key>\n        <string>42</string>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("boxed"), std::string::npos);
    EXPECT_EQ(xml.find("flag"), std::string::npos);

    CCDictionary* back = CCDictionary::createWithContentsOfFile(out.c_str());
    ASSERT_NE(back, nullptr);
    // The five loaded entries survive the round trip; the two boxed ones added above are the ones
    // missing.
    EXPECT_EQ(back->count(), 5u);
    CCArray* list = dynamic_cast<CCArray*>(dynamic_cast<CCDictionary*>(back->objectForKey("nested"))->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 4u);
}

TEST_F(FileUtilsLinuxTest, ADictionaryThatHoldsItselfIsNotWritten)
{
    // The old content lets the test show that a refused write leaves an existing file untouched.
    std::string out = m_dirs.write("keep.plist", "previous");
    CCDictionary* dict = CCDictionary::create();
    CCArray* arr = CCArray::create();
    arr->addObject(dict);
    // Closes the circle: the dictionary holds the array, which holds the dictionary. A writer that
    // simply followed its children would never finish.
    dict->setObject(arr, "list");
    test::StdoutCapture capture;
    EXPECT_FALSE(dict->writeToFile(out.c_str()));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(test::readFile(out), "previous");
    // Breaks the circle of references; otherwise the two containers would keep each other alive
    // after the pools are purged.
    arr->removeAllObjects();
}

TEST_F(FileUtilsLinuxTest, IntegerKeyedDictionariesAreNotWritten)
{
    std::string out = m_dirs.write("keep.plist", "previous");
    CCDictionary* top = CCDictionary::create();
    top->setObject(CCString::create("v"), "a");
    CCDictionary* inner = CCDictionary::create();
    // The integer key makes this an integer-keyed dictionary, which the writer refuses.
    inner->setObject(CCString::create("x"), 7);
    CCArray* arr = CCArray::create();
    arr->addObject(inner);
    top->setObject(arr, "list");
    test::StdoutCapture capture;
    // The refusal covers the whole tree: one such dictionary inside an array is enough, even
    // though the key "a" could have been written. Each refused call logs one line, hence two
    // below.
    EXPECT_FALSE(top->writeToFile(out.c_str()));
    EXPECT_FALSE(inner->writeToFile(out.c_str()));
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(test::readFile(out), "previous");
}

TEST_F(FileUtilsLinuxTest, UnreadableDictionaryAndArrayFiles)
{
    m_bundle.write("array.plist", "<plist><array><string>a</string><real>2</real></array></plist>");
    m_bundle.write("broken.plist", "<plist><dict><key>a</key>");
    m_bundle.write("dict.plist", "<plist><dict/></plist>");

    CCArray* arr = CCArray::createWithContentsOfFile("array.plist");
    ASSERT_NE(arr, nullptr);
    ASSERT_EQ(arr->count(), 2u);
    EXPECT_EQ(str(arr->objectAtIndex(1)), "2");
    // A missing file, a dictionary at the root and cut-off XML all give an empty array, never
    // null, so callers of this form cannot tell failure from an empty list.
    for (const char* name : {"missing.plist", "dict.plist", "broken.plist"})
    {
        CCArray* empty = CCArray::createWithContentsOfFileThreadSafe(name);
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_EQ(empty->count(), 0u) << name;
        // The thread-safe form hands ownership to the caller, unlike the autoreleased array above.
        empty->release();
    }

    // Started after the array loads, so only the three dictionary failures are counted.
    // Dictionaries report failure with null, also when the root is an array.
    test::StdoutCapture capture;
    EXPECT_EQ(CCDictionary::createWithContentsOfFile("missing.plist"), nullptr);
    EXPECT_EQ(CCDictionary::createWithContentsOfFile("broken.plist"), nullptr);
    EXPECT_EQ(CCDictionary::createWithContentsOfFile("array.plist"), nullptr);
    std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Lantern: Get data from file(missing.plist) failed! (no such file)");
}

TEST_F(FileUtilsLinuxTest, ExistenceAndDirectories)
{
    m_bundle.write("sub/f.txt", "z");
    EXPECT_FALSE(fu->isFileExist(""));
    EXPECT_TRUE(fu->isFileExist("sub/f.txt"));
    EXPECT_TRUE(fu->isFileExist("sub"));
    // The name is taken relative to the bundle root; subfolders are not searched.
    EXPECT_FALSE(fu->isFileExist("f.txt"));
    EXPECT_TRUE(fu->isFileExist(m_bundle.path() + "/sub/f.txt"));
    // Unlike isFileExist, this does not look in the bundle, so a folder there is found only by its
    // full path.
    EXPECT_FALSE(fu->isDirectoryExist("sub"));
    EXPECT_TRUE(fu->isDirectoryExist(m_bundle.path() + "/sub"));
    EXPECT_FALSE(fu->isDirectoryExist(m_bundle.path() + "/sub/f.txt"));

    // Both setters have no effect here: the host directories stay in force, and both folders
    // exist.
    fu->setWritablePath("/ignored/");
    fu->setCachePath("/ignored/");
    EXPECT_EQ(fu->getWritablePath(), m_host.dataDir());
    EXPECT_EQ(fu->getCachePath(), m_host.cacheDir());
    EXPECT_TRUE(fu->isDirectoryExist(fu->getWritablePath()));
    EXPECT_TRUE(fu->isDirectoryExist(fu->getCachePath()));
}

TEST_F(FileUtilsLinuxTest, DefaultDirectoriesFollowXdgAndAppId)
{
    // With the explicit folder settings gone, the paths are derived from the XDG variables and the
    // application id.
    HostSettings::shared().remove(HostPaths::kDataDirKey);
    HostSettings::shared().remove(HostPaths::kCacheDirKey);
    HostSettings::shared().set(HostPaths::kAppIdKey, "demo");
    std::string data = m_dirs.file("xdg-data"), cache = m_dirs.file("xdg-cache");
    // The environment belongs to the whole process, so the old values are kept and put back at the
    // end.
    std::string oldData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldCache = getenv("XDG_CACHE_HOME") ? getenv("XDG_CACHE_HOME") : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    EXPECT_EQ(HostPaths::writableDirectory(), data + "/lantern/demo/");
    EXPECT_EQ(HostPaths::cacheDirectory(), cache + "/lantern/demo/");
    // Nothing in the test creates this folder; asking for the writable directory did.
    EXPECT_TRUE(fu->isDirectoryExist(data + "/lantern/demo/"));
    oldData.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", oldData.c_str(), 1);
    oldCache.empty() ? unsetenv("XDG_CACHE_HOME") : setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);
}

// The id names one folder below lantern/: never a path, "." or ".."; an empty setting is no setting.
TEST_F(FileUtilsLinuxTest, AppIdNamesOneFolderBelowTheDataFolder)
{
    struct Case
    {
        const char* setting;
        const char* folder;
        const char* id;
    };
    // Without a usable setting the id is the last part of the folder path, with a trailing slash
    // ignored, and "game" when that gives no name. Slashes, spaces and each non-ASCII byte become
    // an underscore: the accented letter is two bytes, which with the space makes the three in
    // "caf___1". Dots within a longer name stay, so "../escape" becomes the single folder name
    // ".._escape".
    const Case cases[] = {
        {"", "/games/quiz", "quiz"},
        {"", "/games/my game/", "my_game"},
        {"", "/", "game"},
        {"", "..", "game"},
        {".", "/games/quiz", "quiz"},
        {"..", "/games/quiz", "quiz"},
        {"../escape", "/games/quiz", ".._escape"},
        {"/abs/path", "/games/quiz", "_abs_path"},
        {"a/b", "/games/quiz", "a_b"},
        {"com.example.quiz", "/games/other", "com.example.quiz"},
        {"caf\xc3\xa9 1", "/games/quiz", "caf___1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HostPaths::appIdFor(c.setting, c.folder), c.id) << c.setting << " / " << c.folder;
    }
    HostSettings::shared().remove(HostPaths::kDataDirKey);
    std::string data = m_dirs.file("xdg-data");
    std::string oldData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    for (const char* setting : {"..", "../escape", "/abs"})
    {
        HostSettings::shared().set(HostPaths::kAppIdKey, setting);
        std::string dir = HostPaths::writableDirectory();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(dir.rfind(data + "/lantern/", 0), 0u) << dir;
        // "/lantern/" is 9 characters, so the search starts at the first character of the id. The
        // first slash found must be the last character, which proves there is exactly one folder
        // below lantern.
        EXPECT_EQ(dir.find('/', data.size() + 9), dir.size() - 1) << dir;
    }
    oldData.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", oldData.c_str(), 1);
}

TEST_F(FileUtilsLinuxTest, StringFileForm)
{
    // The explicit length keeps the NUL and the "cd" after it in the file; read as a C string, the
    // text then ends at "ab".
    m_bundle.write("t.txt", std::string("ab\0cd", 5));
    CCString* s = CCString::createWithContentsOfFile("t.txt");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->getCString(), "ab");
    test::StdoutCapture capture;
    EXPECT_EQ(CCString::createWithContentsOfFile("none.txt"), nullptr);
}
