/*
 * Answers typed lookups of text settings, taking a value set in code first and an environment
 * variable second. The typed getters go through lookup() and fall back to the caller's default
 * when the text does not parse. One mutex guards the map, and values are copied out under it, so
 * no reference to the map escapes.
 */
#include "platform/linux/HostSettings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <strings.h>

namespace lantern {
namespace host {

HostSettings& HostSettings::shared()
{
    // Never deleted, so it remains usable while other static objects are destroyed at exit.
    static HostSettings* s_instance = new HostSettings();
    return *s_instance;
}

std::string HostSettings::environmentName(const std::string& key)
{
    std::string name = "LANTERN_";
    for (char c : key)
    {
        // The casts matter because the ctype functions are undefined for negative char values.
        // Different keys can share a name: "a.b" and "a_b" both give LANTERN_A_B.
        name += std::isalnum(static_cast<unsigned char>(c))
                    ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                    : '_';
    }
    return name;
}

bool HostSettings::lookup(const std::string& key, std::string& out) const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_values.find(key);
        if (it != m_values.end())
        {
            out = it->second;
            return true;
        }
    }
    const char* env = std::getenv(environmentName(key).c_str());
    if (env)
    {
        out = env;
        return true;
    }
    return false;
}

std::string HostSettings::getString(const std::string& key, const std::string& defaultValue) const
{
    std::string value;
    // An empty value counts as present and is returned as it is, whereas getNumber() and
    // getCount() give the default for it.
    return lookup(key, value) ? value : defaultValue;
}

double HostSettings::getNumber(const std::string& key, double defaultValue) const
{
    std::string value;
    if (!lookup(key, value) || value.empty())
    {
        return defaultValue;
    }
    char* end = nullptr;
    double d = std::strtod(value.c_str(), &end);
    // The whole text must be a number: "1.5x" gives the default.
    return (end && *end == '\0') ? d : defaultValue;
}

unsigned long long HostSettings::getCount(const std::string& key, unsigned long long defaultValue) const
{
    std::string value;
    // strtoull would accept "-1" and wrap it to a huge count, so the first character must be a
    // digit.
    if (!lookup(key, value) || value.empty() || !std::isdigit(static_cast<unsigned char>(value[0])))
    {
        return defaultValue;
    }
    // Cleared because strtoull sets errno on overflow but does not reset it on success.
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
    return (errno == 0 && end && *end == '\0') ? n : defaultValue;
}

bool HostSettings::getBool(const std::string& key, bool defaultValue) const
{
    std::string value;
    if (!lookup(key, value))
    {
        return defaultValue;
    }
    if (value == "1" || strcasecmp(value.c_str(), "true") == 0 || strcasecmp(value.c_str(), "yes") == 0)
    {
        return true;
    }
    if (value == "0" || strcasecmp(value.c_str(), "false") == 0 || strcasecmp(value.c_str(), "no") == 0)
    {
        return false;
    }
    // Other text, such as "on", gives the default.
    return defaultValue;
}

bool HostSettings::has(const std::string& key) const
{
    std::string value;
    return lookup(key, value);
}

void HostSettings::set(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values[key] = value;
}

void HostSettings::remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An environment variable for the key, if there is one, takes effect again.
    m_values.erase(key);
}

void HostSettings::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.clear();
}

}  // namespace host
}  // namespace lantern
