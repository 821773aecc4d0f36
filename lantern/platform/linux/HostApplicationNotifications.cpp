/*
 * Defines the life-cycle notification names in one place, so posters and observers share the same
 * strings, which match UIKit's.
 */
#include "platform/linux/HostApplicationNotifications.h"

namespace lantern {
namespace host {

const char* const kHostApplicationWillResignActive = "UIApplicationWillResignActiveNotification";
const char* const kHostApplicationDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
const char* const kHostApplicationWillTerminate = "UIApplicationWillTerminateNotification";

}  // namespace host
}  // namespace lantern
