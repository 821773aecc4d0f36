#ifndef LANTERN_PLATFORM_LINUX_HOSTLOCALNOTIFICATIONS_H
#define LANTERN_PLATFORM_LINUX_HOSTLOCALNOTIFICATIONS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** One scheduled local notification; the fire date is in seconds since 1970 (64-bit). */
struct HostLocalNotification
{
    int64_t fireDate = 0;
    std::string timeZone;
    bool repeatsDaily = false;
    std::string sound;
    std::string alertBody;
    int badgeNumber = 0;
    std::map<std::string, std::string> userInfo;
};

/** The host's scheduler of local notifications: an in-memory list, logged; nothing is
 *  delivered. */
class HostLocalNotifications
{
public:
    static HostLocalNotifications& shared();

    void schedule(const HostLocalNotification& notification);
    const std::vector<HostLocalNotification>& scheduled() const { return m_scheduled; }
    void cancel(size_t index);
    /** Forgets every notification (tests). */
    void reset() { m_scheduled.clear(); }

private:
    std::vector<HostLocalNotification> m_scheduled;
};

NS_CC_END

#endif
