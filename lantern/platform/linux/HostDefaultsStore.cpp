/*
 * Holds the user defaults in memory as one property-list dictionary and saves them to a file after
 * they change. The setters go through put, which marks the store dirty and notes the time;
 * flushIfDue saves once the interval has passed, while entering the background, purging and
 * process exit save at once. s_sharedMutex guards the shared pointer and is taken before a store's
 * m_mutex, so code holding m_mutex must not call the static methods.
 */
#include "platform/linux/HostDefaultsStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/CCCommon.h"
#include "platform/CCTime.h"
#include "platform/linux/HostFiles.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/PlistXmlWriter.h"

namespace lantern {
namespace host {

const char* const HostDefaultsStore::kFileName = "UserDefaults.plist";
const char* const HostDefaultsStore::kFlushIntervalKey = "defaults.flush_interval";

namespace {

std::mutex s_sharedMutex;
HostDefaultsStore* s_shared = nullptr;
bool s_atexitRegistered = false;

}  // namespace

HostDefaultsStore& HostDefaultsStore::shared()
{
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    if (!s_shared)
    {
        s_shared = new HostDefaultsStore(HostPaths::writableDirectory() + kFileName);
        // The flag outlives purgeShared, so a store created again does not register a second exit
        // handler.
        if (!s_atexitRegistered)
        {
            s_atexitRegistered = true;
            std::atexit(&HostDefaultsStore::flushShared);
        }
    }
    return *s_shared;
}

void HostDefaultsStore::purgeShared()
{
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    // The destructor saves pending changes first. References obtained from shared() end here, and
    // the next call to it loads the file anew.
    delete s_shared;
    s_shared = nullptr;
}

void HostDefaultsStore::flushShared()
{
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    // With no store there is nothing to save, and none is created just for this.
    if (s_shared)
    {
        s_shared->flush();
    }
}

void HostDefaultsStore::enteringBackground()
{
    flushShared();
}

void HostDefaultsStore::flushIfDue()
{
    std::lock_guard<std::mutex> lock(s_sharedMutex);
    if (s_shared)
    {
        double interval = HostSettings::shared().getNumber(kFlushIntervalKey, 1.0);
        s_shared->flushIfDueAt(CCTime::monotonicSeconds(), interval);
    }
}

HostDefaultsStore::HostDefaultsStore(const std::string& path) : m_path(path)
{
    load();
}

HostDefaultsStore::~HostDefaultsStore()
{
    flush();
}

void HostDefaultsStore::load()
{
    int stale = HostFiles::removeStaleTemporaries(m_path);
    if (stale > 0)
    {
        CCLog("removed %d unfinished save(s) of the user defaults beside %s", stale, m_path.c_str());
    }
    if (HostFiles::isDirectory(m_path))
    {
        CCLog("user defaults path %s is a directory; settings will not be kept", m_path.c_str());
        return;
    }
    std::string bytes;
    if (!HostFiles::readWhole(m_path, bytes))
    {
        // A missing file is the ordinary first start and stays silent; only a file that exists but
        // cannot be read is logged.
        if (HostFiles::exists(m_path))
        {
            CCLog("user defaults file %s cannot be read; starting empty", m_path.c_str());
        }
        return;
    }
    PlistValue root;
    std::string error;
    if (!PlistValue::parse(bytes.data(), bytes.size(), root, &error)
        || root.kind() != PlistValue::Kind::Dictionary)
    {
        // Keep the damaged file for inspection rather than overwriting it on the next save.
        std::string aside = HostFiles::unusedName(m_path, ".damaged");
        std::rename(m_path.c_str(), aside.c_str());
        // An empty error means the parse succeeded and the root's kind was the problem.
        CCLog("user defaults file %s cannot be read (%s); moved to %s", m_path.c_str(),
              error.empty() ? "root is not a dictionary" : error.c_str(), aside.c_str());
        return;
    }
    m_values = root;
}

bool HostDefaultsStore::get(const std::string& key, PlistValue& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const PlistValue* v = m_values.find(key);
    if (!v)
    {
        return false;
    }
    out = *v;
    return true;
}

void HostDefaultsStore::put(const std::string& key, const PlistValue& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const PlistValue* old = m_values.find(key);
    // Storing an equal value leaves the store clean, so it causes no write.
    if (old && *old == value)
    {
        return;
    }
    m_values.set(key, value);
    // The time is that of the first unsaved change, so steady changes cannot keep postponing the
    // save: with an interval of 1 second, changes at 10.0 and 10.9 are due at 11.0.
    if (!m_dirty)
    {
        m_dirty = true;
        m_dirtySince = CCTime::monotonicSeconds();
    }
}

void HostDefaultsStore::setBool(const std::string& key, bool value)
{
    put(key, PlistValue::makeBoolean(value));
}

void HostDefaultsStore::setInteger(const std::string& key, int value)
{
    put(key, PlistValue::makeInteger(value));
}

// Widening 0.1f directly would store 0.10000000149011612; going through its text "0.1" stores 0.1.
void HostDefaultsStore::setFloat(const std::string& key, float value)
{
    // Kept as the double the float's shortest text names, so it reads the same after a reload.
    put(key, PlistValue::makeReal(std::strtod(PlistValue::formatFloat(value).c_str(), nullptr)));
}

void HostDefaultsStore::setDouble(const std::string& key, double value)
{
    put(key, PlistValue::makeReal(value));
}

void HostDefaultsStore::setString(const std::string& key, const std::string& value)
{
    put(key, PlistValue::makeString(value));
}

void HostDefaultsStore::remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removing an absent key changes nothing and so does not call for a save.
    if (m_values.remove(key) && !m_dirty)
    {
        m_dirty = true;
        m_dirtySince = CCTime::monotonicSeconds();
    }
}

bool HostDefaultsStore::flush()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_dirty)
    {
        return true;
    }
    int cause = 0;
    // The lock is held during the write, so the values cannot change halfway; setters on other
    // threads wait.
    if (!PlistXmlWriter::writeFile(m_values, m_path, &cause))
    {
        HostFiles::removeStaleTemporaries(m_path);
        // The cause must not be 0, because 0 in m_saveFailure means that the last save did not
        // fail.
        cause = cause ? cause : EIO;
        // Said once per cause: a frame loop retries a failing save.
        if (cause != m_saveFailure)
        {
            CCLog("cannot write user defaults to %s (%s)", m_path.c_str(), std::strerror(cause));
            m_saveFailure = cause;
        }
        // The next save when due is one interval on.
        m_dirtySince = CCTime::monotonicSeconds();
        // m_dirty stays set, so the values remain pending and a later flush tries again.
        return false;
    }
    if (m_saveFailure)
    {
        CCLog("user defaults written to %s again", m_path.c_str());
        m_saveFailure = 0;
    }
    m_dirty = false;
    return true;
}

bool HostDefaultsStore::flushIfDueAt(double nowSeconds, double intervalSeconds)
{
    {
        // This scope releases the mutex before flush locks it again; std::mutex is not recursive.
        // If another thread saves in between, flush finds the store clean and returns true.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_dirty || nowSeconds - m_dirtySince < intervalSeconds)
        {
            return false;
        }
    }
    return flush();
}

bool HostDefaultsStore::isDirty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dirty;
}

}  // namespace host
}  // namespace lantern
