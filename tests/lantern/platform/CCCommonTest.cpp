/*
 * Checks the small platform services: logging, assertions, message boxes, hashing, time, screen
 * density and the version string. Logging is tested by capturing standard output and comparing
 * whole lines, so prefixes and cut points are fixed exactly. The script engine, alert list, host
 * settings and density cache are shared by the process, so tests that change them clear or restore
 * them to keep later tests independent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CCCommon.h"
#include "platform/CCDevice.h"
#include "platform/CCHash.h"
#include "platform/CCTime.h"
#include "platform/CCVersion.h"
#include "platform/linux/HostAlerts.h"
#include "platform/linux/HostSettings.h"
#include "support/RecordingScriptEngine.h"
#include "support/ScopedLogLevel.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::RecordingScriptEngine;
using lantern::test::StdoutCapture;

// The message is cut at 16383 characters and the prefix is added on top, so the second line is
// longer than the limit by the length of the prefix.
TEST(LogTest, CCLogPrefixAndCut)
{
    StdoutCapture cap;
    CCLog("value %d and %s", 42, "text");
    CCLog("%s", std::string(20000, 'x').c_str());
    std::vector<std::string> lines = cap.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Lantern: value 42 and text");
    EXPECT_EQ(lines[1], "Lantern: " + std::string(16383, 'x'));
}

// At the warning level the two debug calls vanish and three lines remain; at the debug level all
// five show. A message that already starts with the engine's name, in lower case, comes out with a
// single capitalised prefix.
TEST(LogTest, DebugLinesShowOnlyAtTheDebugLevelAndTheOwnPrefixIsNotDoubled)
{
    EXPECT_EQ(CCLogGetLevel(), kCCLogLevelWarning);
    const struct
    {
        ccLogLevel level;
        std::vector<std::string> lines;
    } cases[] = {
        {kCCLogLevelWarning, {"Lantern: a warning", "Lantern: ours", "Lantern: printed"}},
        {kCCLogLevelDebug,
         {"Lantern: a warning", "Lantern: ours", "Lantern: normal 7", "Lantern: debug ours", "Lantern: printed"}},
    };
    for (const auto& c : cases)
    {
        test::ScopedLogLevel level(c.level);
        StdoutCapture cap;
        CCLog("a warning");
        CCLog("lantern: %s", "ours");
        CCLogDebug("normal %d", 7);
        CCLOGINFO("lantern: debug ours");
        // What the game prints always shows.
        CCLuaLog("printed");
        EXPECT_EQ(cap.lines(), c.lines) << c.level;
    }
    // Leaving the loop body destroys the scoped level, so the default must be back here.
    EXPECT_EQ(CCLogGetLevel(), kCCLogLevelWarning);
}

// 40000 characters fit in 65536 and print in one line. 70000 do not: 70000 / 1024 = 68.36 KB is
// reported, then the first 16384 characters follow without a prefix.
TEST(LogTest, CCLuaLogWholeUpTo64KiBThenWarningAndFirst16KiB)
{
    std::string small(40000, 'a');
    std::string big(70000, 'b');
    StdoutCapture cap;
    CCLuaLog(small.c_str());
    CCLuaLog(big.c_str());
    std::vector<std::string> lines = cap.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Lantern: " + small);
    EXPECT_EQ(lines[1], "Lantern: Lantern: [WARNING] log too long, max size is 16.00KB, actual size is 68.36KB");
    EXPECT_EQ(lines[2], std::string(16384, 'b'));
}

TEST(LogTest, AssertionOfferedToTheEngineFirst)
{
    {
        StdoutCapture cap;
        CCAssert(false, "no engine here");
        EXPECT_EQ(cap.finish(), "Lantern: Assert failed: no engine here\n");
    }
    RecordingScriptEngine* engine = RecordingScriptEngine::install();
    {
        StdoutCapture cap;
        CCAssert(false, "refused");
        // Until now the engine records the message but refuses it, so the log line is still
        // printed. Once it accepts, the assertion is recorded and nothing is printed.
        engine->acceptAsserts = true;
        CCAssert(false, "taken");
        CCAssert(true, "never");
        EXPECT_EQ(cap.finish(), "Lantern: Assert failed: refused\n");
    }
    EXPECT_EQ(engine->asserts, (std::vector<std::string>{"refused", "taken"}));
    RecordingScriptEngine::uninstall();
}

TEST(LogTest, MessageBoxIsRecordedWithTitleAndMessage)
{
    host::HostAlerts::shared().clear();
    StdoutCapture cap;
    CCMessageBox("the message", "the title");
    // The message comes before the title in the call, and a null message is stored as an empty
    // string.
    CCMessageBox(nullptr, "only title");
    cap.finish();
    auto shown = host::HostAlerts::shared().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "the title");
    EXPECT_EQ(shown[0].message, "the message");
    EXPECT_EQ(shown[1].message, "");
}

// Each step multiplies the hash by 16777619 and then XORs in the upper-case character. From zero,
// "a" gives 0 * 16777619 ^ 65 = 65, and an empty string leaves the zero untouched.
TEST(HashTest, CaseInsensitiveFnvFromZero)
{
    EXPECT_EQ(_Hash(""), 0u);
    EXPECT_EQ(_Hash("a"), 65u);
    EXPECT_EQ(_Hash("abc"), 1688251520u);
    EXPECT_EQ(_Hash("ABC"), 1688251520u);
    EXPECT_EQ(class_hash_code(typeid(CCObject)), _Hash(typeid(CCObject).name()));
}

// The result is the second time minus the first: 2 seconds less 250000 microseconds is 2000 - 250
// = 1750 ms. A null argument gives 0.
TEST(TimeTest, TimersubInMilliseconds)
{
    cc_timeval a{10, 500000};
    cc_timeval b{12, 250000};
    EXPECT_DOUBLE_EQ(CCTime::timersubLantern(&a, &b), 1750.0);
    EXPECT_EQ(CCTime::timersubLantern(nullptr, &b), 0.0);
    cc_timeval now{0, 0};
    EXPECT_EQ(CCTime::gettimeofdayLantern(&now, nullptr), 0);
    EXPECT_GT(now.tv_sec, 1700000000);
    EXPECT_EQ(CCTime::gettimeofdayLantern(nullptr, nullptr), 0);
}

// The density is a base for the idiom times the scale: a phone has 163, so scale 2 gives 326 and
// scale 3 gives 489; a pad has 132, giving 264 at scale 2.
TEST(DeviceTest, DpiFromIdiomAndScale)
{
    struct Case { const char* idiom; const char* scale; int dpi; };
    const Case cases[] = {{"phone", "2", 326}, {"pad", "2", 264}, {"phone", "3", 489},
                          {"phone", "1", 163}, {"other", "1", 160}};
    auto& settings = host::HostSettings::shared();
    for (const Case& c : cases)
    {
        settings.set("device.idiom", c.idiom);
        settings.set("device.scale", c.scale);
        // The density is kept after it is first computed, so without this reset each case would
        // see the answer of the one before.
        CCDevice::resetDPICache();
        EXPECT_EQ(CCDevice::getDPI(), c.dpi) << c.idiom << " x" << c.scale;
    }
    settings.set("device.scale", "1");
    EXPECT_EQ(CCDevice::getDPI(), 160) << "cached after the first call";
    settings.reset();
    CCDevice::resetDPICache();
}

TEST(VersionTest, EndsWithTheEngineVersion)
{
    std::string v = lanternVersion();
    // The six characters compared include the leading space, so the number must stand as a word of
    // its own at the end.
    EXPECT_EQ(v.substr(v.size() - 6), " 2.2.6");
}
