#include "platform/linux/HostSoundFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/HostFiles.h"

namespace lantern {
namespace host {

HostSoundFile::~HostSoundFile()
{
    close();
}

void HostSoundFile::close()
{
    if (m_handle)
        sf_close(m_handle);
    m_handle = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_info = SF_INFO{};
}

bool HostSoundFile::open(const std::string& path)
{
    close();
    m_failure.clear();
    m_fd = HostFiles::openRegularFile(path, nullptr);
    if (m_fd < 0)
    {
        m_failure = whyNotRegular(path);
        return false;
    }
    // The descriptor stays ours: closed in close(), whether or not the decoder took it.
    m_handle = sf_open_fd(m_fd, SFM_READ, &m_info, SF_FALSE);
    if (!m_handle)
    {
        m_failure = sf_strerror(nullptr);
        close();
        return false;
    }
    return true;
}

std::string HostSoundFile::whyNotRegular(const std::string& path)
{
    if (path.empty())
        return "no file name";
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? "no such file" : std::strerror(errno);
    if (S_ISDIR(st.st_mode))
        return "a directory, not a sound file";
    if (!S_ISREG(st.st_mode))
        return "not a regular file (a pipe or device)";
    if (access(path.c_str(), R_OK) != 0)
        return std::strerror(errno);
    return "cannot be opened for reading";
}

}  // namespace host
}  // namespace lantern
