#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "platform/linux/HostDefaultsStore.h"
#include "support/TestHelpers.h"

using lantern::host::HostDefaultsStore;
using lantern::host::PlistValue;

namespace {

std::vector<std::string> listDir(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str()))
    {
        while (dirent* e = readdir(d))
        {
            if (e->d_name[0] != '.')
            {
                names.push_back(e->d_name);
            }
        }
        closedir(d);
    }
    return names;
}

}  // namespace

TEST(HostDefaultsStore, TypedValuesSurviveARestart)
{
    lantern::test::TempDir dir;
    std::string path = dir.file("UserDefaults.plist");
    {
        HostDefaultsStore store(path);
        store.setBool("b", true);
        store.setInteger("i", -2147483647 - 1);
        store.setFloat("f", 0.1f);
        store.setDouble("d", 1.0 / 3.0);
        store.setString("s", "line\nbreak & <tag>");
        EXPECT_TRUE(store.isDirty());
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.isDirty());
        store.setInteger("later", 5);  // the destructor saves what is left
    }
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{"UserDefaults.plist"});  // no temporary left
    HostDefaultsStore store(path);
    PlistValue v;
    ASSERT_TRUE(store.get("b", v));
    EXPECT_EQ(v.kind(), PlistValue::Kind::Boolean);
    EXPECT_TRUE(v.boolValue());
    ASSERT_TRUE(store.get("i", v));
    EXPECT_EQ(v.integerValue(), -2147483647 - 1);
    ASSERT_TRUE(store.get("f", v));
    EXPECT_EQ(static_cast<float>(v.realValue()), 0.1f);
    ASSERT_TRUE(store.get("d", v));
    EXPECT_EQ(v.realValue(), 1.0 / 3.0);
    ASSERT_TRUE(store.get("s", v));
    EXPECT_EQ(v.text(), "line\nbreak & <tag>");
    ASSERT_TRUE(store.get("later", v));
    EXPECT_FALSE(store.get("absent", v));
    EXPECT_FALSE(store.isDirty());
}

TEST(HostDefaultsStore, ThrottledFlushWaitsForTheInterval)
{
    lantern::test::TempDir dir;
    std::string path = dir.file("UserDefaults.plist");
    HostDefaultsStore store(path);
    EXPECT_FALSE(store.flushIfDueAt(1e9, 1.0));  // clean: nothing to do
    store.setInteger("n", 1);
    EXPECT_FALSE(store.flushIfDueAt(0, 1.0));
    EXPECT_TRUE(store.isDirty());
    EXPECT_TRUE(store.flushIfDueAt(1e9, 1.0));
    EXPECT_FALSE(store.isDirty());
    EXPECT_NE(lantern::test::readFile(path).find("<integer>1</integer>"), std::string::npos);
    store.setInteger("n", 1);  // the same value leaves the store clean
    EXPECT_FALSE(store.isDirty());
}

TEST(HostDefaultsStore, DamagedFileIsSetAsideNotOverwritten)
{
    lantern::test::TempDir dir;
    std::string path = dir.write("UserDefaults.plist", "<plist><dict><key>a</key>");
    lantern::test::StdoutCapture capture;
    HostDefaultsStore store(path);
    PlistValue v;
    EXPECT_FALSE(store.get("a", v));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(lantern::test::readFile(path + ".damaged"), "<plist><dict><key>a</key>");
}

TEST(HostDefaultsStore, EachDamagedFileIsKeptUnderItsOwnName)
{
    lantern::test::TempDir dir;
    std::string path = dir.file("UserDefaults.plist");
    for (const char* text : {"first damage", "second damage", "third damage"})
    {
        dir.write("UserDefaults.plist", text);
        lantern::test::StdoutCapture capture;
        HostDefaultsStore store(path);
    }
    EXPECT_EQ(lantern::test::readFile(path + ".damaged"), "first damage");
    EXPECT_EQ(lantern::test::readFile(path + ".damaged.1"), "second damage");
    EXPECT_EQ(lantern::test::readFile(path + ".damaged.2"), "third damage");
}

TEST(HostDefaultsStore, UnfinishedSavesAreRemovedWhenTheStoreOpens)
{
    lantern::test::TempDir dir;
    std::string path = dir.file("UserDefaults.plist");
    {
        HostDefaultsStore store(path);
        store.setInteger("kept", 7);
    }
    // What a kill between the temporary's creation and the rename leaves behind.
    dir.write("UserDefaults.plist.tmpAb12Cd", "<plist><dict><key>half");
    dir.write("UserDefaults.plist.tmpZZZZZZ", "");
    dir.write("UserDefaults.plist.tmpLonger1", "not ours");
    dir.write("Other.plist.tmpAb12Cd", "not ours");
    lantern::test::StdoutCapture capture;
    HostDefaultsStore store(path);
    PlistValue v;
    ASSERT_TRUE(store.get("kept", v));
    EXPECT_EQ(v.integerValue(), 7);
    std::vector<std::string> names = listDir(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Other.plist.tmpAb12Cd", "UserDefaults.plist",
                                               "UserDefaults.plist.tmpLonger1"}));
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(HostDefaultsStore, StorePathThatIsADirectoryIsReported)
{
    lantern::test::TempDir dir;
    std::string path = dir.file("UserDefaults.plist");
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    lantern::test::StdoutCapture capture;
    HostDefaultsStore store(path);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("is a directory"), std::string::npos);
}

TEST(HostDefaultsStore, UnwritableDirectoryKeepsChangesDirty)
{
    lantern::test::TempDir dir;
    lantern::test::StdoutCapture capture;
    {
        HostDefaultsStore store(dir.file("missing-dir") + "/UserDefaults.plist");
        store.setString("k", "v");
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.isDirty());
    }
    EXPECT_EQ(capture.lines().size(), 2u);  // the destructor's save fails too
}
