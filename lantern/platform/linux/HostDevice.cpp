/*
 * Answers each device question by reading its host setting at the moment of the call, with a fixed
 * default behind it. Language and country fall back to the process locale instead: localeName()
 * picks it from the environment and the two methods cut out their part.
 */
#include "platform/linux/HostDevice.h"

#include <clocale>
#include <cstdlib>

#include "platform/linux/HostSettings.h"

namespace lantern {
namespace host {

namespace {

// "zh_CN.UTF-8" -> language "zh", country "CN".
std::string localeName()
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* n : names)
    {
        // The first variable that names a real locale wins; unset, empty, "C" and "POSIX" values
        // are passed over.
        const char* v = std::getenv(n);
        if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX")
        {
            return v;
        }
    }
    return "en_US";
}

}  // namespace

HostDevice::Idiom HostDevice::idiom()
{
    std::string v = HostSettings::shared().getString("device.idiom", "phone");
    if (v == "pad" || v == "tablet")
    {
        return Idiom::Pad;
    }
    if (v == "phone")
    {
        return Idiom::Phone;
    }
    return Idiom::Other;
}

float HostDevice::screenScale()
{
    double s = HostSettings::shared().getNumber("device.scale", 1.0);
    // Zero, a negative number and NaN all fail the comparison and give 1.
    return s > 0 ? static_cast<float>(s) : 1.0f;
}

std::string HostDevice::systemVersion()
{
    return HostSettings::shared().getString("device.system_version", "7.0");
}

HostDevice::Orientation HostDevice::statusBarOrientation()
{
    std::string v = HostSettings::shared().getString("device.orientation", "portrait");
    if (v == "portrait_upside_down") return Orientation::PortraitUpsideDown;
    if (v == "landscape_left") return Orientation::LandscapeLeft;
    if (v == "landscape_right") return Orientation::LandscapeRight;
    // Unknown words end here too.
    return Orientation::Portrait;
}

std::string HostDevice::languageCode()
{
    std::string v = HostSettings::shared().getString("device.language", "");
    if (!v.empty())
    {
        return v;
    }
    std::string name = localeName();
    // For a bare "en" the search gives npos, and substr then keeps the whole name.
    size_t cut = name.find_first_of("_.@");
    return name.substr(0, cut);
}

std::string HostDevice::countryCode()
{
    std::string v = HostSettings::shared().getString("device.country", "");
    if (!v.empty())
    {
        return v;
    }
    std::string name = localeName();
    size_t us = name.find('_');
    if (us == std::string::npos)
    {
        return "US";
    }
    size_t end = name.find_first_of(".@", us + 1);
    // For "zh_CN.UTF-8", us is 2 and end is 5, so two characters from index 3 give "CN".
    return name.substr(us + 1, end == std::string::npos ? std::string::npos : end - us - 1);
}

}  // namespace host
}  // namespace lantern
