#ifndef LANTERN_PLATFORM_LINUX_HOSTDEFAULTSSTORE_H
#define LANTERN_PLATFORM_LINUX_HOSTDEFAULTSSTORE_H

#include <mutex>
#include <string>

#include "platform/linux/PlistValue.h"

namespace lantern {
namespace host {

/** The persistent typed key/value store behind the user defaults: booleans, 32-bit integers,
 *  floats, doubles and strings, kept in memory and saved as an XML property list
 *  ("UserDefaults.plist" in the writable directory). Every save replaces the file atomically
 *  (temporary file and rename), so a kill after a save loses nothing that was saved.
 *
 *  Saving happens on flush(); the shell must also call:
 *  - enteringBackground() when the application enters the background;
 *  - flushIfDue() once per frame from the frame loop: saves a dirty store at most once per
 *    "defaults.flush_interval" seconds (setting, default 1);
 *  - flushShared() on its exit path; it is also registered with atexit when the shared store
 *    is first created, and is safe to call when there is no store. */
class HostDefaultsStore
{
public:
    static const char* const kFileName;
    static const char* const kFlushIntervalKey;

    /** The shared store, loaded from the writable directory on first use. */
    static HostDefaultsStore& shared();
    /** Saves and destroys the shared store; the next shared() loads it again from disk. */
    static void purgeShared();
    /** Saves the shared store if it exists and holds unsaved changes. */
    static void flushShared();
    static void enteringBackground();
    /** Frame-loop hook: saves the shared store when it has been dirty for the flush interval. */
    static void flushIfDue();

    explicit HostDefaultsStore(const std::string& path);
    ~HostDefaultsStore();
    HostDefaultsStore(const HostDefaultsStore&) = delete;
    HostDefaultsStore& operator=(const HostDefaultsStore&) = delete;

    /** Copies the value stored under key; false when there is none. */
    bool get(const std::string& key, PlistValue& out) const;
    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setDouble(const std::string& key, double value);
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    /** Writes unsaved changes now; true when the file holds every value. A failing save is
     *  logged once, and again when its cause changes; the first save that works after one
     *  is logged too. */
    bool flush();
    /** Saves when dirty and the last change is at least interval seconds older than now. */
    bool flushIfDueAt(double nowSeconds, double intervalSeconds);
    bool isDirty() const;
    const std::string& path() const { return m_path; }

private:
    void load();
    void put(const std::string& key, const PlistValue& value);

    std::string m_path;
    mutable std::mutex m_mutex;
    PlistValue m_values = PlistValue::makeDictionary();
    bool m_dirty = false;
    double m_dirtySince = 0;
    int m_saveFailure = 0;  // errno of the last save when it failed, else 0
};

}  // namespace host
}  // namespace lantern

#endif
