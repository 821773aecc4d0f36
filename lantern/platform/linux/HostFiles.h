#ifndef LANTERN_PLATFORM_LINUX_HOSTFILES_H
#define LANTERN_PLATFORM_LINUX_HOSTFILES_H

#include <string>

namespace lantern {
namespace host {

/** Small file operations of the host layer. */
class HostFiles
{
public:
    /** Replaces the file at path with the bytes: written to a temporary file in the same
     *  directory, synced, then renamed over the old one. On failure the old file is untouched. */
    static bool writeAtomically(const std::string& path, const std::string& bytes);
    /** Reads a whole regular file; false when it cannot be read. */
    static bool readWhole(const std::string& path, std::string& bytes);
    /** True when path names an existing file or directory. */
    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
};

}  // namespace host
}  // namespace lantern

#endif
