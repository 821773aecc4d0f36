#ifndef LANTERN_PLATFORM_LINUX_HOSTAPPLICATIONNOTIFICATIONS_H
#define LANTERN_PLATFORM_LINUX_HOSTAPPLICATIONNOTIFICATIONS_H

namespace lantern {
namespace host {

// Application life-cycle notifications, posted by the shell's life-cycle callbacks on the default
// notification center (HostNotificationCenter). The desktop player posts will-terminate at its
// end; a window's focus is neither resign nor become active, so it posts neither.
extern const char* const kHostApplicationWillResignActive;
extern const char* const kHostApplicationDidBecomeActive;
extern const char* const kHostApplicationWillTerminate;

}  // namespace host
}  // namespace lantern

#endif
