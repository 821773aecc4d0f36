#ifndef LANTERN_PLATFORM_LINUX_HOSTFILES_H
#define LANTERN_PLATFORM_LINUX_HOSTFILES_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace lantern {
namespace host {

/** Small file operations of the host layer. */
class HostFiles
{
public:
    /** Replaces the file at path with the bytes: written to a temporary file in the same
     *  directory (named path + ".tmpXXXXXX"), synced, then renamed over the old one with the
     *  mode the process umask gives new files. On failure the old file is untouched and
     *  *error (when given) receives the errno of the step that failed. */
    static bool writeAtomically(const std::string& path, const std::string& bytes, int* error = nullptr);
    static bool writeAtomically(const std::string& path, const void* data, size_t size, int* error = nullptr);
    /** Removes the temporary files that writeAtomically leaves beside path when the process
     *  dies mid-write. Answers how many were removed. */
    static int removeStaleTemporaries(const std::string& path);
    /** Reads a whole regular file; false when it cannot be read. */
    static bool readWhole(const std::string& path, std::string& bytes);
    /** Opens a regular file for reading without ever blocking on a pipe or device: -1 for
     *  anything else. *size receives the file's size. The caller closes the descriptor. */
    static int openRegularFile(const std::string& path, uint64_t* size);
    /** Why path could not be opened or read, for a log line: "no such file", "a directory",
     *  "not a regular file", else the text of readError (errno of the failed open or read; 0
     *  when it opened and read, which leaves "too large to hold in memory"). */
    static std::string readFailureCause(const std::string& path, int readError);
    /** Reads up to size bytes from fd into buffer; answers the count read (short at end of file). */
    static size_t readFully(int fd, void* buffer, size_t size);
    /** The size of a regular file; false for anything else or a missing file. */
    static bool regularFileSize(const std::string& path, uint64_t* size);
    /** Opens path for writing (made, or emptied) without waiting on a pipe, one with no reader
     *  failing at once, and refuses anything but a regular file: null then, and cause says why. */
    static FILE* createRegularFile(const char* path, std::string& cause);
    /** The first of path + suffix, path + suffix + ".1", ".2", ... that does not exist. */
    static std::string unusedName(const std::string& path, const std::string& suffix);
    /** True when path names an existing file or directory. */
    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
};

}  // namespace host
}  // namespace lantern

#endif
