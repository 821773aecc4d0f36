#ifndef LANTERN_SUPPORT_USER_DEFAULT_CCUSERDEFAULT_H
#define LANTERN_SUPPORT_USER_DEFAULT_CCUSERDEFAULT_H

#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Persistent settings: typed values in the host's defaults store. Keys still held by a
 *  legacy "UserDefault.xml" in the caches directory move into the store on their first
 *  access (the legacy value wins); the file is deleted once it holds no key.
 *  Setters do not write to disk: flush() does, and so do the store's background, exit and
 *  throttled flushes (host::HostDefaultsStore). */
class CCUserDefault
{
public:
    ~CCUserDefault();

    bool getBoolForKey(const char* pKey);
    bool getBoolForKey(const char* pKey, bool defaultValue);
    int getIntegerForKey(const char* pKey);
    int getIntegerForKey(const char* pKey, int defaultValue);
    float getFloatForKey(const char* pKey);
    float getFloatForKey(const char* pKey, float defaultValue);
    double getDoubleForKey(const char* pKey);
    double getDoubleForKey(const char* pKey, double defaultValue);
    std::string getStringForKey(const char* pKey);
    std::string getStringForKey(const char* pKey, const std::string& defaultValue);

    void setBoolForKey(const char* pKey, bool value);
    void setIntegerForKey(const char* pKey, int value);
    void setFloatForKey(const char* pKey, float value);
    void setDoubleForKey(const char* pKey, double value);
    void setStringForKey(const char* pKey, const std::string& value);

    /** Writes the store to disk now. */
    void flush();

    static CCUserDefault* sharedUserDefault();
    /** Destroys the shared instance; the next sharedUserDefault creates a new one. */
    static void purgeSharedUserDefault();
    static const std::string& getXMLFilePath();
    /** True when the legacy file can be opened for reading. */
    static bool isXMLFileExist();

private:
    CCUserDefault();
    static void initXMLFilePath();

    static CCUserDefault* m_spUserDefault;
    static std::string m_sFilePath;
    static bool m_sbIsFilePathInitialized;
};

NS_CC_END

#endif
