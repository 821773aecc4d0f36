/*
 * Schedules and cancels local notifications for scripts, either once at a given time or daily at
 * an hour and minute. Both kinds are built by one helper, which stores the caller's key in the
 * user info. Cancelling and the daily duplicate check search the scheduled list for that key, so
 * the key is the script's one handle on a notification.
 */
#include "sources/LocalNotification.h"

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/linux/HostLocalNotifications.h"
#include "platform/linux/NativeClassRegistry.h"

using namespace lantern;

namespace {

// Writing and searching must use the same entry name, or findByKey would match nothing.
const char* const kUserInfoKey = "Orlenmark";

std::string deviceTimeZone()
{
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    return local.tm_zone ? local.tm_zone : "";
}

void scheduleNotification(const NativeValue& args, int64_t fireDate, bool repeatsDaily)
{
    HostLocalNotification notification;
    notification.fireDate = fireDate;
    notification.timeZone = deviceTimeZone();
    notification.repeatsDaily = repeatsDaily;
    notification.sound = "default";
    notification.alertBody = args["content"].asString();
    notification.badgeNumber = 1;
    notification.userInfo[kUserInfoKey] = args["key"].asString();
    HostLocalNotifications::shared().schedule(notification);
}

/** Index of the first notification carrying the key, or -1. */
long findByKey(const std::string& key)
{
    // The returned position holds just until the list changes, so callers use it at once.
    const auto& scheduled = HostLocalNotifications::shared().scheduled();
    for (size_t i = 0; i < scheduled.size(); ++i)
    {
        auto entry = scheduled[i].userInfo.find(kUserInfoKey);
        if (entry != scheduled[i].userInfo.end() && entry->second == key)
            return static_cast<long>(i);
    }
    return -1;
}

NativeValue call(void (*method)(const NativeValue&), const NativeValue::Array& args)
{
    // A call without arguments passes a null value, so the methods can rely on having one.
    method(args.empty() ? NativeValue() : args[0]);
    return NativeValue();
}

}  // namespace

void LocalNotification::registerClassMethods()
{
    NativeClassRegistry& registry = NativeClassRegistry::shared();
    registry.registerMethod("LocalNotification", "addNotification:", "v",
                            [](const NativeValue::Array& a) { return call(addNotification, a); });
    registry.registerMethod("LocalNotification", "addOneDayRepeatNotification:", "v",
                            [](const NativeValue::Array& a) { return call(addOneDayRepeatNotification, a); });
    registry.registerMethod("LocalNotification", "removeNotification:", "v",
                            [](const NativeValue::Array& a) { return call(removeNotification, a); });
}

void LocalNotification::addNotification(const NativeValue& args)
{
    scheduleNotification(args, static_cast<int64_t>(args["time"].asInt64()), false);
}

void LocalNotification::addOneDayRepeatNotification(const NativeValue& args)
{
    // A key that is already scheduled, by either method, keeps its old time. To move a daily
    // notification, the script removes it first.
    if (findByKey(args["key"].asString()) >= 0)
        return;
    const time_t now = time(nullptr);
    struct tm today;
    localtime_r(&now, &today);
    today.tm_hour = args["hour"].asInt();
    today.tm_min = args["min"].asInt();
    today.tm_sec = 0;
    // With -1, mktime works out itself whether daylight saving applies at that time.
    today.tm_isdst = -1;
    int64_t candidate = static_cast<int64_t>(mktime(&today));
    // At 10:00, a request for 9:30 gives a time already past and moves on to tomorrow, while 10:30
    // stays today. A time equal to the current second also moves on.
    if (static_cast<int64_t>(now) >= candidate)
        candidate += 86400;
    scheduleNotification(args, candidate, true);
}

void LocalNotification::removeNotification(const NativeValue& args)
{
    // One call cancels the first match and leaves later ones with the same key.
    const long index = findByKey(args["key"].asString());
    if (index >= 0)
        HostLocalNotifications::shared().cancel(static_cast<size_t>(index));
}
