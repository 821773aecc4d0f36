/*
 * Checks the typed user settings: defaults, conversion between types, survival across a restart,
 * and the move of values from a legacy XML file into the store. An environment points the data and
 * cache directories at a temporary place before the first test runs. The tests then compare what
 * the settings object returns with what the two files on disk contain. A restart is imitated by
 * purging the shared store and the shared settings object, after which the object has to be
 * fetched again, since the old pointer is no longer valid.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/HostDefaultsStore.h"
#include "platform/linux/HostFiles.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"
#include "support/RecordingScriptEngine.h"
#include "support/TestHelpers.h"
#include "support/user_default/CCUserDefault.h"

using namespace lantern;
using lantern::host::HostDefaultsStore;
using lantern::host::HostFiles;
using lantern::host::HostPaths;
using lantern::host::HostSettings;

namespace {

// The legacy path is fixed on first use, so the whole binary shares one pair of directories.
class DirectoriesEnvironment : public testing::Environment
{
public:
    // Runs once, ahead of all tests, so the directories are set before anything asks for the
    // legacy path.
    void SetUp() override
    {
        m_dir = new test::TempDir();
        HostSettings::shared().set(HostPaths::kDataDirKey, m_dir->file("data"));
        HostSettings::shared().set(HostPaths::kCacheDirKey, m_dir->file("cache"));
    }
    void TearDown() override
    {
        // The shared objects go first, while the directories they work with are still configured
        // and the temporary directory object still exists.
        HostDefaultsStore::purgeShared();
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils::purgeFileUtils();
        HostSettings::shared().reset();
        delete m_dir;
    }
    test::TempDir* m_dir = nullptr;
};

// Registered during static initialisation, before the tests start. GoogleTest takes ownership of
// the environment and deletes it, so nothing here does.
testing::Environment* const s_environment = testing::AddGlobalTestEnvironment(new DirectoriesEnvironment);

std::string legacyPath()
{
    return CCUserDefault::getXMLFilePath();
}

// body is the list of child elements, one per key, such as <both>5</both>. A failed assertion
// returns from this helper only, not from the test that called it.
void writeLegacy(const std::string& body)
{
    ASSERT_TRUE(HostFiles::writeAtomically(legacyPath(),
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>" + body + "</userDefaultRoot>\n"));
}

// Forgets the in-memory store and instance, as a new process would.
void restart()
{
    HostDefaultsStore::purgeShared();
    CCUserDefault::purgeSharedUserDefault();
}

}  // namespace

class UserDefaultTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ud = CCUserDefault::sharedUserDefault();
        // The parts are joined without a separator, so the directory has to bring its own trailing
        // slash.
        storePath = HostPaths::writableDirectory() + HostDefaultsStore::kFileName;
    }
    void TearDown() override
    {
        // The shared objects are purged before the files are unlinked, so they cannot write a file
        // again for the next test to find. A file that a test never made is no problem, as the
        // result of unlink is ignored.
        HostDefaultsStore::purgeShared();
        CCUserDefault::purgeSharedUserDefault();
        unlink(storePath.c_str());
        unlink(legacyPath().c_str());
        test::RecordingScriptEngine::uninstall();
        CCPoolManager::purgePoolManager();
    }
    CCUserDefault* ud = nullptr;
    std::string storePath;
};

TEST_F(UserDefaultTest, TypedValuesDefaultsAndConversions)
{
    EXPECT_EQ(legacyPath(), HostPaths::cacheDirectory() + "UserDefault.xml");
    EXPECT_FALSE(ud->getBoolForKey("none"));
    EXPECT_TRUE(ud->getBoolForKey("none", true));
    EXPECT_EQ(ud->getIntegerForKey("none", 9), 9);
    EXPECT_EQ(ud->getFloatForKey("none", 1.5f), 1.5f);
    EXPECT_EQ(ud->getDoubleForKey("none"), 0.0);
    EXPECT_EQ(ud->getStringForKey("none", "dflt"), "dflt");

    ud->setIntegerForKey("seven", 7);
    ud->setBoolForKey("flag", true);
    ud->setFloatForKey("vol", 0.25f);
    ud->setDoubleForKey("pi", 3.141592653589793);
    ud->setStringForKey("name", "Zoë");
    // Values can be read as another type than they were stored as: the integer 7 reads as text,
    // and true reads as 1.
    EXPECT_EQ(ud->getStringForKey("seven"), "7");
    EXPECT_EQ(ud->getIntegerForKey("flag"), 1);
    EXPECT_EQ(ud->getStringForKey("vol"), "0.25");
    EXPECT_EQ(ud->getFloatForKey("vol"), 0.25f);
    EXPECT_EQ(ud->getDoubleForKey("pi"), 3.141592653589793);
    EXPECT_EQ(ud->getStringForKey("name"), "Zoë");
    // The default stands in for a missing key only. This key exists, so text that is not a number
    // gives 0 and not 3.
    EXPECT_EQ(ud->getIntegerForKey("name", 3), 0);
}

TEST_F(UserDefaultTest, FlushedValuesSurviveARestartAndUnflushedOnesNeedAHook)
{
    ud->setIntegerForKey("score", 120);
    ud->setStringForKey("version", "1.2.3");
    ud->flush();
    // Changes the value in memory only: the file still says 120 while the store already holds 130.
    ud->setIntegerForKey("score", 130);
    // A kill now keeps what the last flush wrote.
    std::string onDisk = test::readFile(storePath);
    EXPECT_NE(onDisk.find("<integer>120</integer>"), std::string::npos) << onDisk;

    // Writes the pending 130 without any call to flush on the settings object.
    HostDefaultsStore::enteringBackground();
    EXPECT_NE(test::readFile(storePath).find("<integer>130</integer>"), std::string::npos);

    ud->setBoolForKey("late", true);
    // Has to come before restart, which forgets the store in memory, where the late value was set.
    HostDefaultsStore::flushShared();  // the exit path
    restart();
    ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(ud->getIntegerForKey("score"), 130);
    EXPECT_EQ(ud->getStringForKey("version"), "1.2.3");
    EXPECT_TRUE(ud->getBoolForKey("late"));
}

TEST_F(UserDefaultTest, LegacyKeysMoveIntoTheStoreOneByOne)
{
    // Gives the store its own value for this key, so that it conflicts with the 5 in the legacy
    // file written next.
    ud->setIntegerForKey("both", 1);
    writeLegacy("<volume>0.5</volume><on>TRUE</on><both>5</both><blank/><name>Ann</name>");
    EXPECT_TRUE(CCUserDefault::isXMLFileExist());

    EXPECT_EQ(ud->getFloatForKey("volume", 1.0f), 0.5f);
    // Reading one key moves just that key: its element is gone from the file and the others are
    // still there.
    std::string xml = test::readFile(legacyPath());
    EXPECT_EQ(xml.find("volume"), std::string::npos);
    EXPECT_NE(xml.find("<name>Ann</name>"), std::string::npos);
    EXPECT_NE(test::readFile(storePath).find("<real>0.5</real>"), std::string::npos);  // flushed on migration

    EXPECT_FALSE(ud->getBoolForKey("on", true));     // only "true" is true
    EXPECT_EQ(ud->getIntegerForKey("both", 0), 5);   // the legacy value wins
    // The first read moved the 5 into the store and removed its element, so this one is answered
    // by the store, whose earlier 1 has been replaced.
    EXPECT_EQ(ud->getIntegerForKey("both", 0), 5);
    EXPECT_EQ(ud->getIntegerForKey("blank", 4), 4);  // empty element: removed, default returned
    EXPECT_EQ(test::readFile(legacyPath()).find("blank"), std::string::npos);

    // This is the last element left, so moving it empties the root. The new value must win over
    // the legacy Ann.
    ud->setStringForKey("name", "Bea");              // a setter migrates too
    EXPECT_TRUE(CCUserDefault::isXMLFileExist());    // an empty root is left until the next access
    EXPECT_EQ(ud->getStringForKey("name"), "Bea");
    EXPECT_FALSE(CCUserDefault::isXMLFileExist());

    restart();
    ud = CCUserDefault::sharedUserDefault();
    // No flush was called in this test; the values are on disk because migration writes the store
    // itself.
    EXPECT_EQ(ud->getFloatForKey("volume"), 0.5f);
    EXPECT_EQ(ud->getIntegerForKey("both"), 5);
}

TEST_F(UserDefaultTest, UnreadableLegacyFileIsLeftAlone)
{
    ASSERT_TRUE(HostFiles::writeAtomically(legacyPath(), "no xml here"));
    test::StdoutCapture capture;
    ud->setIntegerForKey("k", 3);
    EXPECT_EQ(ud->getIntegerForKey("k"), 3);
    // One line for the set and one for the get: each access tries the legacy file again, and its
    // failure does not stop the store from working.
    EXPECT_EQ(capture.lines(), std::vector<std::string>(2, "Lantern: read root node error"));
    EXPECT_TRUE(CCUserDefault::isXMLFileExist());
}
