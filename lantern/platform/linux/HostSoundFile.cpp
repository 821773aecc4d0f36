/*
 * Opens a regular file through its own descriptor, hands that to libsndfile for decoding and
 * delivers interleaved 16-bit samples. open() has to succeed before readShorts() can return
 * frames, and it first drops whatever file was held before. When it fails, the object is left
 * closed and the reason is kept as text, worked out by whyNotRegular() or given by libsndfile.
 */
#include "platform/linux/HostSoundFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/linux/HostFiles.h"

namespace lantern {
namespace host {

HostSoundFile::~HostSoundFile()
{
    close();
}

void HostSoundFile::close()
{
    // The decoder is closed before the descriptor it works on. Resetting the members makes a
    // second close() do nothing.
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

sf_count_t HostSoundFile::readShorts(short* out, sf_count_t frames)
{
    if (!m_handle || frames <= 0)
        return 0;
    const int subtype = m_info.format & SF_FORMAT_SUBMASK;
    if (subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE)
        return sf_readf_short(m_handle, out, frames);
    // The decoder would truncate float samples to integers (0.5 to 0): scale them here, with
    // full scale at 1.0 and clipping beyond it.
    const int channels = m_info.channels;
    // Long reads go in pieces so that the buffer stays small: 10000 frames take 4096, 4096 and
    // 1808.
    constexpr sf_count_t kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels);
    sf_count_t done = 0;
    while (done < frames)
    {
        const sf_count_t got = sf_readf_float(m_handle, chunk.data(), std::min(kChunkFrames, frames - done));
        // Frames already converted are reported first; an error or the end of the file is returned
        // only when nothing was read.
        if (got <= 0)
            return done > 0 ? done : got;
        const size_t count = static_cast<size_t>(got) * channels;
        short* to = out + static_cast<size_t>(done) * channels;
        for (size_t i = 0; i < count; ++i)
        {
            // A sample of 0.5 becomes 16383.5 and rounds to 16384; one of -3.0 is clipped to -1.0
            // and gives -32767.
            const float clipped = std::min(1.0f, std::max(-1.0f, chunk[i]));
            to[i] = static_cast<short>(std::lrint(clipped * 32767.0f));
        }
        done += got;
    }
    return done;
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
