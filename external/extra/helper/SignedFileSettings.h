#ifndef LANTERN_EXTERNAL_EXTRA_HELPER_SIGNEDFILESETTINGS_H
#define LANTERN_EXTERNAL_EXTRA_HELPER_SIGNEDFILESETTINGS_H

#include <mutex>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The XXTEA key and sign that signed files carry, set by the Lua stack when it switches
 *  decryption on. Readers on any thread take a consistent copy. */
class SignedFileSettings
{
public:
    struct Snapshot
    {
        bool enabled = false;
        std::string key;
        std::string sign;
    };

    static SignedFileSettings& shared();

    /** Switches decryption on with the given key and sign (an empty sign switches it off). */
    void set(const std::string& key, const std::string& sign);
    void clear();
    Snapshot snapshot() const;

private:
    SignedFileSettings() = default;

    mutable std::mutex m_mutex;
    Snapshot m_settings;
};

NS_CC_END

#endif
