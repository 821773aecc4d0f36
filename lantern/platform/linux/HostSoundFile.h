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

    /** Reads up to frames frames as interleaved 16-bit samples, float samples scaled so that
     *  1.0 is full scale and clipped beyond it; the frames read, or what the decoder answers
     *  for an error. */
    sf_count_t readShorts(short* out, sf_count_t frames);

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
