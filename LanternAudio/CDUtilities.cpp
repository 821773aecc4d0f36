/*
 * Turns a relative path into one under the host's resource root, and hands back the caller's own
 * string when no regular file is found there.
 */
#include "LanternAudio/CDUtilities.h"

#include "platform/linux/HostFiles.h"
#include "platform/linux/HostPaths.h"

namespace LanternAudio {

std::string CDUtilities::fullPathFromRelativePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (name.empty())
        return path;
    // Nothing is inserted after the root, so it has to bring its own trailing separator: "a/b.wav"
    // becomes root + "a/" + "b.wav".
    std::string candidate = lantern::host::HostPaths::resourceRoot();
    if (!directory.empty())
        candidate += directory + "/";
    candidate += name;
    if (lantern::host::HostFiles::exists(candidate) && !lantern::host::HostFiles::isDirectory(candidate))
        return candidate;
    return path;
}

}  // namespace LanternAudio
