#ifndef LANTERN_TESTS_SUPPORT_HOSTDIRECTORIES_H
#define LANTERN_TESTS_SUPPORT_HOSTDIRECTORIES_H

#include <string>

#include "support/TestHelpers.h"

namespace lantern {
namespace test {

/** Points the host's game folder, writable and caches directories at temporary directories
 *  while alive; on destruction the settings are reset and the file utilities purged. */
class HostDirectories
{
public:
    HostDirectories();
    ~HostDirectories();
    /** The game folder (the bundle). */
    const TempDir& bundle() const { return m_bundle; }
    /** Holds "data/" (writable) and "cache/" (caches) and room for other files. */
    const TempDir& dirs() const { return m_dirs; }
    std::string dataDir() const { return m_dirs.path() + "/data/"; }
    std::string cacheDir() const { return m_dirs.path() + "/cache/"; }

private:
    TempDir m_bundle;
    TempDir m_dirs;
};

}  // namespace test
}  // namespace lantern

#endif
