/*
 * Checks the store that keeps user defaults in a property list file: typed values, throttled
 * saving, and recovery from damaged, unfinished or failing saves. A restart is played by letting
 * one store go out of scope, which saves what is pending, and opening another on the same path.
 * Each test works in its own temporary folder and inspects the files left there as well as the
 * values. Log lines are counted because a repeated failure must not flood the output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/CCTime.h"
#include "platform/linux/HostDefaultsStore.h"
#include "support/TestHelpers.h"

using lantern::host::HostDefaultsStore;
using lantern::host::PlistValue;

namespace {

// Names starting with a dot are skipped, hidden files included, and a folder that cannot be opened
// gives an empty list. The order is whatever readdir returns, so sort before comparing several
// names.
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
        // The smallest 32-bit integer, written as a subtraction because the literal 2147483648
        // does not fit an int.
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
    // Exact comparison is intended: the number must be written with enough digits for the same
    // float to come back, and likewise for the double 1/3 below.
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
    // The time is passed in, so no waiting is needed: 0 lies before the interval has run out, and
    // 1e9 seconds is far past any real uptime.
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
    // Opening the store is what moves the unreadable file aside; nothing from it is loaded.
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
    // Each round puts a new damaged file at the same path and opens a store on it. Earlier copies
    // must survive, so the second and third get the endings .1 and .2.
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
    // Leftovers are recognised by the store's own file name, ".tmp" and exactly six more
    // characters. "Longer1" has seven and Other.plist is a different file, so both must stay.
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
    // Two files were removed, but only one line is logged for them.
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
        // The folder does not exist and the store does not create it, so the save fails and the
        // change stays pending for a later try.
        HostDefaultsStore store(dir.file("missing-dir") + "/UserDefaults.plist");
        store.setString("k", "v");
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.isDirty());
    }
    EXPECT_EQ(capture.lines().size(), 1u);  // the destructor's save fails the same way, unsaid
}

// Every byte value, in values and in keys, reads back the same in the next run (a new store).
TEST(HostDefaultsStore, EveryByteOfStringsAndKeysSurvivesARestart)
{
    lantern::test::TempDir dir;
    const std::string path = dir.file("UserDefaults.plist");
    std::string every;
    // The counter is an int because a char could not reach 256 and the loop would never end.
    for (int b = 0; b < 256; b++)
    {
        every += static_cast<char>(b);
    }
    // Building the string from a count and a character keeps the NUL byte, which a C string would
    // drop.
    auto keyOf = [](int b) { return "k" + std::string(1, static_cast<char>(b)); };
    // Puts the byte at the start, and doubled at the end, where trimming or merging would show:
    // for 'A' the value is "A|AA".
    auto valueOf = [](int b) {
        return std::string(1, static_cast<char>(b)) + "|" + std::string(2, static_cast<char>(b));
    };
    {
        HostDefaultsStore store(path);
        for (int b = 0; b < 256; b++)
        {
            store.setString(keyOf(b), valueOf(b));
            store.setInteger(std::string(1, static_cast<char>(b)), b);
        }
        store.setString(every, every);
        // XML parsers turn a raw carriage return, alone or before a line feed, into a line feed,
        // so it survives only if the store escapes it.
        store.setString("value", "line1\r\nline2\rend");
        store.setString("name\r", "kept");
        ASSERT_TRUE(store.flush());
    }
    HostDefaultsStore store(path);
    PlistValue v;
    for (int b = 0; b < 256; b++)
    {
        SCOPED_TRACE(b);
        ASSERT_TRUE(store.get(keyOf(b), v));
        EXPECT_EQ(v.text(), valueOf(b));
        ASSERT_TRUE(store.get(std::string(1, static_cast<char>(b)), v));
        EXPECT_EQ(v.integerValue(), b);
    }
    ASSERT_TRUE(store.get(every, v));
    EXPECT_EQ(v.text(), every);
    ASSERT_TRUE(store.get("value", v));
    EXPECT_EQ(v.text(), "line1\r\nline2\rend");
    ASSERT_TRUE(store.get("name\r", v));
    EXPECT_EQ(v.text(), "kept");
    // The key must not also be found without its carriage return.
    EXPECT_FALSE(store.get("name", v));
}

// A save that keeps failing is said once per cause, and once when saving works again; a failed
// save waits a whole interval before the next try.
TEST(HostDefaultsStore, FailingSavesAreLoggedOncePerCause)
{
    lantern::test::TempDir dir;
    const std::string folder = dir.file("data");
    const std::string path = folder + "/UserDefaults.plist";
    dir.write("data", "a file where the folder should be");  // fails as root too
    lantern::test::StdoutCapture capture;
    HostDefaultsStore store(path);
    store.setString("k", "v");
    // Both ways of saving fail 50 times for one cause, which must give a single log line.
    for (int i = 0; i < 50; i++)
    {
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.flushIfDueAt(1e9, 1.0));
    }
    ASSERT_EQ(unlink(folder.c_str()), 0);
    for (int i = 0; i < 50; i++)
    {
        EXPECT_FALSE(store.flush());  // another cause: the folder is missing
    }
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // Taken right after the last failed flush, so that try lies just before this moment. With an
    // interval of 1 second, 0.5 later is too early and 2.0 later is due.
    const double failed = lantern::CCTime::monotonicSeconds();
    EXPECT_FALSE(store.flushIfDueAt(failed + 0.5, 1.0));  // not tried yet: it would work
    EXPECT_TRUE(store.isDirty());
    EXPECT_TRUE(store.flushIfDueAt(failed + 2.0, 1.0));
    EXPECT_FALSE(store.isDirty());
    const std::vector<std::string> lines = capture.lines();
    // 150 failed saves leave one line for each of the two causes, and the third reports that
    // saving works again.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("cannot write user defaults to " + path + " (Not a directory)"), std::string::npos);
    EXPECT_NE(lines[1].find("cannot write user defaults to " + path + " (No such file or directory)"),
              std::string::npos);
    EXPECT_NE(lines[2].find("user defaults written to " + path + " again"), std::string::npos);
    EXPECT_NE(lantern::test::readFile(path).find("<string>v</string>"), std::string::npos);
}
