/*
 * Holds one process-wide key and sign behind a mutex. Writers and readers copy the settings as a
 * unit, so no reader pairs a new sign with an old key.
 */
#include "external/extra/helper/SignedFileSettings.h"

NS_CC_BEGIN

SignedFileSettings& SignedFileSettings::shared()
{
    // Not deleted, so it stays usable during static destruction.
    static SignedFileSettings* s_instance = new SignedFileSettings();
    return *s_instance;
}

void SignedFileSettings::set(const std::string& key, const std::string& sign)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings.enabled = !sign.empty();
    m_settings.key = key;
    m_settings.sign = sign;
}

void SignedFileSettings::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settings = Snapshot();
}

SignedFileSettings::Snapshot SignedFileSettings::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

NS_CC_END
