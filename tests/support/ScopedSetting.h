#ifndef LANTERN_TESTS_SUPPORT_SCOPEDSETTING_H
#define LANTERN_TESTS_SUPPORT_SCOPEDSETTING_H

#include <string>

#include "platform/linux/HostSettings.h"

namespace lantern {
namespace test {

/** Sets one host setting in code while alive; the earlier value (or none) comes back afterwards. */
class ScopedSetting
{
public:
    ScopedSetting(const std::string& key, const std::string& value)
        : m_key(key), m_had(host::HostSettings::shared().has(key)),
          m_saved(host::HostSettings::shared().getString(key))
    {
        host::HostSettings::shared().set(key, value);
    }
    ~ScopedSetting()
    {
        if (m_had)
        {
            host::HostSettings::shared().set(m_key, m_saved);
        }
        else
        {
            host::HostSettings::shared().remove(m_key);
        }
    }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string m_key;
    bool m_had;
    std::string m_saved;
};

}  // namespace test
}  // namespace lantern

#endif
