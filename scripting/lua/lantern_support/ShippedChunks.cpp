/*
 * Takes a snapshot of the bytecode and zip files below a folder and later tells whether given
 * bytes match it. record walks the tree, passes each regular file it can open to readShipped, and
 * gathers sizes and digests in a local map that it swaps into the shared one. holds looks a path
 * up in that shared map and hashes the caller's bytes only when the sizes agree. One mutex guards
 * the shared map, which is empty until record has run, so holds answers false before then.
 */
#include "scripting/lua/lantern_support/ShippedChunks.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scripting/lua/lantern_support/LuaChunkLoading.h"

namespace lantern {

namespace {

typedef std::array<unsigned char, 32> Digest;

struct Shipped
{
    size_t size;
    Digest digest;
};

std::mutex s_mutex;
std::unordered_map<std::string, Shipped> s_shipped;

// Enough for a byte order mark and a short '#' line before the signature.
const size_t kHeadBytes = 512;

struct DigestDeleter
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// The size test comes first because a file may be shorter than four bytes, and memcmp must not
// look past what was read.
bool startsAsChunkOrArchive(const char* head, size_t size)
{
    return isPrecompiledChunk(head, size) || (size >= 4 && std::memcmp(head, "PK\x03\x04", 4) == 0);
}

/** Reads as much as fits, retrying an interrupted read; -1 on an error. */
ssize_t readFully(int fd, char* into, size_t size)
{
    // A single read may return less than was asked for, so only a return of 0, the end of the
    // file, stops the loop early. A result below size therefore means the file ended.
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::read(fd, into + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

/** The regular file's size and digest when it starts as bytecode or an archive. */
bool readShipped(int fd, Shipped* out)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    char block[65536];
    ssize_t n = readFully(fd, block, kHeadBytes);
    if (n <= 0 || !startsAsChunkOrArchive(block, static_cast<size_t>(n)))
        return false;
    std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return false;
    size_t size = 0;
    // The first pass hashes the head already in the block, and later reads go on from the
    // descriptor's offset. A 70000-byte file is hashed as 512, 65536 and 3952 bytes.
    for (; n > 0; n = readFully(fd, block, sizeof block))
    {
        if (EVP_DigestUpdate(context.get(), block, static_cast<size_t>(n)) != 1)
            return false;
        // Counts the bytes hashed instead of taking st_size, so size and digest describe the same
        // bytes even if the file changes meanwhile.
        size += static_cast<size_t>(n);
    }
    unsigned int length = 0;
    // The loop ends on 0 or on -1; the latter must fail here, or the digest of a partly read file
    // would be recorded.
    if (n < 0 || EVP_DigestFinal_ex(context.get(), out->digest.data(), &length) != 1 || length != out->digest.size())
        return false;
    out->size = size;
    return true;
}

}  // namespace

void ShippedChunks::record(const std::string& root, const std::vector<std::string>& skipped)
{
    const auto skip = [&](const std::string& folder) {
        for (const std::string& s : skipped)
            if (s == folder)
                return true;
        return false;
    };
    std::unordered_map<std::string, Shipped> shipped;
    std::vector<std::string> folders;
    if (!root.empty() && !skip(root))
        folders.push_back(root);
    while (!folders.empty())
    {
        const std::string folder = folders.back();
        folders.pop_back();
        std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
        if (!dir)
            continue;
        const int dirFd = ::dirfd(dir.get());
        while (const dirent* entry = ::readdir(dir.get()))
        {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            // The joined path is the map's key, so a root of "/" must give "/a" and not "//a" for
            // holds to find it.
            const std::string path = folder + (folder.back() == '/' ? "" : "/") + entry->d_name;
            unsigned char type = entry->d_type;
            // Some file systems leave the type unknown. The entry is then examined without
            // following links, so a symbolic link stays DT_UNKNOWN and is passed over.
            if (type == DT_UNKNOWN)
            {
                struct stat status;
                if (::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_DIR)
            {
                if (!skip(path))
                    folders.push_back(path);
            }
            else if (type == DT_REG)
            {
                // Never blocks: a FIFO is not a regular file and is not read.
                const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd < 0)
                    continue;
                Shipped file;
                if (readShipped(fd, &file))
                    shipped[path] = file;
                ::close(fd);
            }
        }
    }
    // Locked only after the walk, so holds never waits for file reading. The old map, now in the
    // local variable, is freed after the lock is released.
    std::lock_guard<std::mutex> lock(s_mutex);
    s_shipped.swap(shipped);
}

bool ShippedChunks::holds(const std::string& realPath, const char* bytes, size_t size)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    const auto found = s_shipped.find(realPath);
    if (found == s_shipped.end() || found->second.size != size)
        return false;
    Digest digest;
    unsigned int length = 0;
    return EVP_Digest(bytes, size, digest.data(), &length, EVP_sha256(), nullptr) == 1 && length == digest.size()
           && digest == found->second.digest;
}

}  // namespace lantern
