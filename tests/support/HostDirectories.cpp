/*
 * Redirects the host's directory settings to temporary directories for as long as an object lives.
 */
#include "support/HostDirectories.h"

#include "platform/CCFileUtils.h"
#include "platform/linux/HostPaths.h"
#include "platform/linux/HostSettings.h"

namespace lantern {
namespace test {

HostDirectories::HostDirectories()
{
    host::HostSettings& settings = host::HostSettings::shared();
    settings.set(host::HostPaths::kResourceRootKey, m_bundle.path());
    // This only names the subdirectories; the constructor creates neither of them.
    settings.set(host::HostPaths::kDataDirKey, m_dirs.path() + "/data");
    settings.set(host::HostPaths::kCacheDirKey, m_dirs.path() + "/cache");
}

HostDirectories::~HostDirectories()
{
    host::HostSettings::shared().reset();
    CCFileUtils::purgeFileUtils();
}

}  // namespace test
}  // namespace lantern
