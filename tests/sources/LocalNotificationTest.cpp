/*
 * Drives the notification class the way game scripts do: each test runs Lua through expectLua, the
 * script calls callStaticMethod on the bridge, and the C++ side then reads what landed in the
 * host's schedule through scheduled(). That schedule and the class registry are shared by the
 * whole process, so SetUp starts from an empty schedule and registers the class, and TearDown
 * takes both away again. One test covers plain notifications and removal by key, the other covers
 * daily ones and the moment they next fire.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/linux/HostLocalNotifications.h"
#include "platform/linux/NativeClassRegistry.h"
#include "scripting/lua/LuaStackFixture.h"
#include "sources/LocalNotification.h"

namespace lantern {
namespace test {

class LocalNotificationTest : public LuaStackFixture
{
protected:
    void SetUp() override
    {
        LuaStackFixture::SetUp();
        HostLocalNotifications::shared().reset();
        LocalNotification::registerClassMethods();
    }
    void TearDown() override
    {
        NativeClassRegistry::shared().removeClass("LocalNotification");
        HostLocalNotifications::shared().reset();
        LuaStackFixture::TearDown();
    }
    const std::vector<HostLocalNotification>& scheduled() { return HostLocalNotifications::shared().scheduled(); }
};

TEST_F(LocalNotificationTest, ScheduledListedAndCancelledByKey)
{
    expectLua(R"(
        local call = CCLuaObjcBridge.callStaticMethod
        assert(call("LocalNotification", "addNotification", {content = "first", key = "gift", time = 4102444800}))
        assert(call("LocalNotification", "addNotification", {content = "second", key = "gift", time = 100}))
        assert(call("LocalNotification", "addNotification", {key = "other"}))
        return 1
    )");
    // A repeated key doesn't replace the earlier entry here: both "gift" calls stay, in call
    // order, followed by "other".
    ASSERT_EQ(3u, scheduled().size());
    // Beyond January 2038 the time survives.
    EXPECT_EQ(4102444800LL, scheduled()[0].fireDate);
    EXPECT_EQ("first", scheduled()[0].alertBody);
    EXPECT_EQ(1, scheduled()[0].badgeNumber);
    EXPECT_FALSE(scheduled()[0].repeatsDaily);
    EXPECT_EQ("gift", scheduled()[0].userInfo.at("Orlenmark"));
    // The key is the only entry in userInfo, and removal has just this to match on.
    EXPECT_EQ(1u, scheduled()[0].userInfo.size());
    // Leaving out time and content still schedules the entry, with 0 and an empty body.
    EXPECT_EQ(0, scheduled()[2].fireDate);
    EXPECT_EQ("", scheduled()[2].alertBody);

    expectLua("CCLuaObjcBridge.callStaticMethod('LocalNotification', 'removeNotification', {key = 'gift'}) return 1");
    // One call removes one match, the oldest: "first" goes and "second" moves to index 0, so
    // clearing a key used twice takes two calls.
    ASSERT_EQ(2u, scheduled().size());
    EXPECT_EQ("second", scheduled()[0].alertBody);
    expectLua("CCLuaObjcBridge.callStaticMethod('LocalNotification', 'removeNotification', {key = 'none'}) return 1");
    // A key that matches nothing leaves the list as it was.
    EXPECT_EQ(2u, scheduled().size());
    expectLua("CCLuaObjcBridge.callStaticMethod('LocalNotification', 'removeNotification', {key = 'gift'}) return 1");
    ASSERT_EQ(1u, scheduled().size());
    EXPECT_EQ("other", scheduled()[0].userInfo.at("Orlenmark"));
}

TEST_F(LocalNotificationTest, DailyNotificationOncePerKeyAtNextTimeOfDay)
{
    // Minutes on either side of now give one time of day still to come and one just past, whatever
    // the hour of the run.
    const time_t now = time(nullptr);
    struct tm ahead;
    struct tm behind;
    const time_t inAMinute = now + 60;
    const time_t aMinuteAgo = now - 60;
    localtime_r(&inAMinute, &ahead);
    localtime_r(&aMinuteAgo, &behind);
    char code[512];
    snprintf(code, sizeof code,
             "local call = CCLuaObjcBridge.callStaticMethod\n"
             "call('LocalNotification', 'addOneDayRepeatNotification', {content = 'a', key = 'a', hour = %d, min = %d})\n"
             "call('LocalNotification', 'addOneDayRepeatNotification', {content = 'a2', key = 'a', hour = %d, min = %d})\n"
             "call('LocalNotification', 'addOneDayRepeatNotification', {content = 'b', key = 'b', hour = %d, min = %d})\n"
             "return 1",
             ahead.tm_hour, ahead.tm_min, behind.tm_hour, behind.tm_min, behind.tm_hour, behind.tm_min);
    expectLua(code);
    // Three calls leave two entries. The second call for key 'a' is dropped rather than replacing
    // the first, as the body is still "a" and not "a2".
    ASSERT_EQ(2u, scheduled().size());
    EXPECT_EQ("a", scheduled()[0].alertBody);
    EXPECT_TRUE(scheduled()[0].repeatsDaily);
    const int64_t untilA = scheduled()[0].fireDate - now;
    const int64_t untilB = scheduled()[1].fireDate - now;
    EXPECT_GT(untilA, 0);
    // Hour and minute carry no seconds: at 12:00:20 the script passes 12:01, which is 40 seconds
    // away.
    EXPECT_LE(untilA, 120);
    // A time already past moves to the next day: at 12:00:20 the script passes 11:59, 80 seconds
    // ago, so it is due in 86320 seconds.
    EXPECT_GT(untilB, 86400 - 240);
    EXPECT_LE(untilB, 86400);
}

}  // namespace test
}  // namespace lantern
