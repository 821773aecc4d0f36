#ifndef LANTERN_PLATFORM_LINUX_HOSTDEVICE_H
#define LANTERN_PLATFORM_LINUX_HOSTDEVICE_H

#include <string>

namespace lantern {
namespace host {

/** Device values that iOS reports, taken from the host settings:
 *  "device.idiom" (phone, pad, other; default phone), "device.scale" (default 1),
 *  "device.system_version" (default "7.0"), "device.orientation" (portrait,
 *  portrait_upside_down, landscape_left, landscape_right; default portrait),
 *  "device.language" and "device.country" (default: from the process locale). */
class HostDevice
{
public:
    enum class Idiom { Phone, Pad, Other };
    enum class Orientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };

    static Idiom idiom();
    static float screenScale();
    static std::string systemVersion();
    static Orientation statusBarOrientation();
    /** Language code such as "en" or "zh-Hans". */
    static std::string languageCode();
    /** Country code such as "US". */
    static std::string countryCode();
};

}  // namespace host
}  // namespace lantern

#endif
