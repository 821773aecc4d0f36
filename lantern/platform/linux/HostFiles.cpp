/*
 * Wraps POSIX file calls so that callers get a flag, a count, a descriptor or a printable cause.
 * Atomic writes go through a temporary sibling that is synced and then renamed over the target;
 * removeStaleTemporaries() finds leftovers by the same tag and random length. Whole-file reads
 * start from openRegularFile(), which, like createRegularFile(), checks the type on the open
 * descriptor, so the file checked is the file used.
 */
#include "platform/linux/HostFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lantern {
namespace host {

namespace {

const char kTemporaryTag[] = ".tmp";
const size_t kTemporaryRandomLength = 6;  // the XXXXXX of mkstemp

// Loops because write may take fewer bytes than asked or be interrupted by a signal. On failure
// errno is left for the caller to read.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The mode open(2) would give a new file: 0666 less the umask. Read from /proc so that the
// umask is never changed, not even for a moment, while other threads create files.
mode_t newFileMode()
{
    // Worked out once, on the first call, so a later change of the umask is not seen. A umask of
    // 022 gives 0644, and 022 is also assumed when no Umask line is found.
    static mode_t mode = [] {
        mode_t mask = 022;
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
        {
            if (line.compare(0, 6, "Umask:") == 0)
            {
                mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
                break;
            }
        }
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

std::string directoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // The slash is kept so that "/name" gives "/" rather than an empty string.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

bool HostFiles::writeAtomically(const std::string& path, const std::string& bytes, int* error)
{
    return writeAtomically(path, bytes.data(), bytes.size(), error);
}

bool HostFiles::writeAtomically(const std::string& path, const void* data, size_t size, int* error)
{
    int failure = 0;
    auto fail = [&](int cause) {
        if (error)
        {
            *error = cause;
        }
        return false;
    };
    if (path.empty() || path.back() == '/')
    {
        return fail(EISDIR);
    }
    // The temporary sits beside the target because rename cannot cross file systems.
    std::string templ = path + kTemporaryTag + std::string(kTemporaryRandomLength, 'X');
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
    {
        return fail(errno);
    }
    // mkstemp creates the file with mode 0600, hence the fchmod. The sync must come before the
    // rename, or a crash could leave the new name on data that never reached the disk. The chain
    // stops at the first failing step, so errno still belongs to it.
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && fchmod(fd, newFileMode()) == 0
              && fsync(fd) == 0;
    failure = ok ? 0 : errno;
    // close can report a late write error; it counts only if the earlier steps worked, so the
    // first cause is kept.
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        failure = errno;
    }
    if (ok && std::rename(name.data(), path.c_str()) == 0)
    {
        // Syncing the directory makes the rename itself durable. Its result is ignored because the
        // new file is already in place.
        int dfd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0)
        {
            fsync(dfd);
            ::close(dfd);
        }
        return true;
    }
    if (ok)
    {
        // ok is still true here only when the rename failed; errno is saved before unlink can
        // overwrite it.
        failure = errno;
    }
    ::unlink(name.data());
    return fail(failure);
}

// Must not run while a write to the same path is under way, as it would remove that write's
// temporary and make the rename fail.
int HostFiles::removeStaleTemporaries(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string base = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTemporaryTag;
    DIR* dir = opendir(directoryOf(path).c_str());
    if (!dir)
    {
        return 0;
    }
    int removed = 0;
    while (dirent* entry = readdir(dir))
    {
        std::string name = entry->d_name;
        // Both prefix and exact length must match: for "a.plist" that means "a.plist.tmp" plus six
        // characters, 17 in all.
        if (name.size() != base.size() + kTemporaryRandomLength || name.compare(0, base.size(), base) != 0)
        {
            continue;
        }
        std::string full = directoryOf(path) + name;
        struct stat st;
        // lstat does not follow links, so a symbolic link with a matching name is left alone.
        if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(full.c_str()) == 0)
        {
            ++removed;
        }
    }
    closedir(dir);
    return removed;
}

int HostFiles::openRegularFile(const std::string& path, uint64_t* size)
{
    if (path.empty())
    {
        return -1;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        return -1;
    }
    // The flag was needed only for the open; clearing it gives the caller an ordinary blocking
    // descriptor.
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    if (size)
    {
        *size = static_cast<uint64_t>(st.st_size);
    }
    return fd;
}

std::string HostFiles::readFailureCause(const std::string& path, int readError)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
    {
        return errno == ENOENT ? "no such file" : std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode))
    {
        return "a directory";
    }
    if (!S_ISREG(st.st_mode))
    {
        return "not a regular file";
    }
    return readError ? std::strerror(readError) : "too large to hold in memory";
}

size_t HostFiles::readFully(int fd, void* buffer, size_t size)
{
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size)
    {
        ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        // End of file and a read error both end the loop, so a short count alone does not tell
        // them apart.
        if (n <= 0)
        {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

bool HostFiles::readWhole(const std::string& path, std::string& bytes)
{
    int fd = openRegularFile(path, nullptr);
    if (fd < 0)
    {
        return false;
    }
    // The old contents survive a failed open, but after a failed read bytes holds the part read so
    // far.
    bytes.clear();
    char buf[65536];
    for (;;)
    {
        ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            ::close(fd);
            return false;
        }
        if (n == 0)
        {
            break;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool HostFiles::regularFileSize(const std::string& path, uint64_t* size)
{
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    {
        return false;
    }
    *size = static_cast<uint64_t>(st.st_size);
    return true;
}

std::string HostFiles::unusedName(const std::string& path, const std::string& suffix)
{
    std::string name = path + suffix;
    for (int n = 1; exists(name); ++n)
    {
        name = path + suffix + "." + std::to_string(n);
    }
    return name;
}

bool HostFiles::exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

bool HostFiles::isDirectory(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FILE* HostFiles::createRegularFile(const char* path, std::string& cause)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    // Saved at once because the stat below may change errno.
    const int openError = errno;
    struct stat st;
    if (fd < 0)
    {
        // If something other than a regular file stands at the path, its kind explains more than
        // the open error does.
        const bool standing = ::stat(path, &st) == 0 && !S_ISREG(st.st_mode);
        cause = standing ? readFailureCause(path, openError) : std::strerror(openError);
        return nullptr;
    }
    FILE* fp = nullptr;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        cause = "not a regular file";
    }
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 || !(fp = fdopen(fd, "wb")))
    {
        cause = std::strerror(errno);
    }
    // A null fp means fdopen never took over the descriptor, so it is closed here; otherwise
    // fclose will close it.
    if (!fp)
    {
        ::close(fd);
    }
    return fp;
}

}  // namespace host
}  // namespace lantern
