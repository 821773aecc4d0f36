#ifndef LANTERN_PLATFORM_LINUX_HOSTSOUNDFILE_H
#define LANTERN_PLATFORM_LINUX_HOSTSOUNDFILE_H

#include <sndfile.h>

#include <string>

namespace lantern {
namespace host {

/** A sound file opened for decoding. Only regular files are opened, and opening never waits
 *  on a pipe or device; a file that cannot be opened leaves a short reason in failure(). The
 *  file is closed when the object goes. */
class HostSoundFile
{
public:
    HostSoundFile() = default;
    ~HostSoundFile();
    HostSoundFile(const HostSoundFile&) = delete;
    HostSoundFile& operator=(const HostSoundFile&) = delete;

    bool open(const std::string& path);
    void close();

    SNDFILE* handle() const { return m_handle; }
    const SF_INFO& info() const { return m_info; }
    const std::string& failure() const { return m_failure; }

    /** Why path cannot be read as a regular file ("no such file", "a directory", ...). */
    static std::string whyNotRegular(const std::string& path);

private:
    int m_fd = -1;
    SNDFILE* m_handle = nullptr;
    SF_INFO m_info{};
    std::string m_failure;
};

}  // namespace host
}  // namespace lantern

#endif
