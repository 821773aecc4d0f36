#ifndef LANTERN_PLATFORM_LINUX_HOSTSETTINGS_H
#define LANTERN_PLATFORM_LINUX_HOSTSETTINGS_H

#include <map>
#include <mutex>
#include <string>

namespace lantern {
namespace host {

/** The host's settings: what the device or the store decided on iOS (idiom, screen scale,
 *  system version, kit keys, directories). Filled from the player's options and from
 *  LANTERN_<KEY> environment variables ("device.idiom" -> LANTERN_DEVICE_IDIOM); a value set
 *  in code wins over the environment. */
class HostSettings
{
public:
    static HostSettings& shared();

    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    double getNumber(const std::string& key, double defaultValue) const;
    bool getBool(const std::string& key, bool defaultValue) const;
    /** A whole number of at least 0 (a size or a count); anything else gives the default. */
    unsigned long long getCount(const std::string& key, unsigned long long defaultValue) const;
    bool has(const std::string& key) const;

    void set(const std::string& key, const std::string& value);
    void remove(const std::string& key);
    /** Forgets every value set in code (tests). */
    void reset();

    static std::string environmentName(const std::string& key);

private:
    HostSettings() = default;
    bool lookup(const std::string& key, std::string& out) const;

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
};

}  // namespace host
}  // namespace lantern

#endif
