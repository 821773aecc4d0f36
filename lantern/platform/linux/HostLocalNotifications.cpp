/*
 * Keeps the scheduled local notifications in one shared list, in the order they were added, and
 * logs each change.
 */
#include "platform/linux/HostLocalNotifications.h"

#include "platform/CCCommon.h"

NS_CC_BEGIN

HostLocalNotifications& HostLocalNotifications::shared()
{
    static HostLocalNotifications notifications;
    return notifications;
}

void HostLocalNotifications::schedule(const HostLocalNotification& notification)
{
    m_scheduled.push_back(notification);
    CCLogDebug("Local notification scheduled at %lld%s", static_cast<long long>(notification.fireDate),
          notification.repeatsDaily ? ", every day" : "");
}

void HostLocalNotifications::cancel(size_t index)
{
    if (index >= m_scheduled.size())
        return;
    CCLogDebug("Local notification cancelled (fire date %lld)",
          static_cast<long long>(m_scheduled[index].fireDate));
    // Later entries move down by one, so indexes held beyond this one no longer match; cancel from
    // the highest index when removing several.
    m_scheduled.erase(m_scheduled.begin() + static_cast<std::ptrdiff_t>(index));
}

NS_CC_END
