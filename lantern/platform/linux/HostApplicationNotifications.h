#ifndef LANTERN_PLATFORM_LINUX_HOSTAPPLICATIONNOTIFICATIONS_H
#define LANTERN_PLATFORM_LINUX_HOSTAPPLICATIONNOTIFICATIONS_H

namespace lantern {
namespace host {

// Application life-cycle notifications, posted by the shell on the default notification
// center (HostNotificationCenter) from window focus and quit.
extern const char* const kHostApplicationWillResignActive;
extern const char* const kHostApplicationDidBecomeActive;
extern const char* const kHostApplicationWillTerminate;

}  // namespace host
}  // namespace lantern

#endif
