#include "LanternAudio/CDAudioDataLoaders.h"

#include <sndfile.h>
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace LanternAudio {

namespace {

constexpr int64_t kMaxBlockBytes = INT32_MAX;

/** Closes the file on every way out. */
class SoundFile
{
public:
    explicit SoundFile(const char* path)
    {
        std::memset(&info, 0, sizeof(info));
        if (path)
            handle = sf_open(path, SFM_READ, &info);
    }
    ~SoundFile()
    {
        if (handle)
            sf_close(handle);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    /** Open, with one or two channels. */
    bool usable() const { return handle && info.channels >= 1 && info.channels <= 2; }

    SNDFILE* handle = nullptr;
    SF_INFO info;
};

/** Containers whose sample data the PCM reader can take byte for byte. */
bool storesSamplesRaw(int major)
{
    switch (major)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_W64:
    case SF_FORMAT_RF64:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_CAF:
    case SF_FORMAT_AU:
        return true;
    default:
        return false;
    }
}

bool hostIsBigEndian()
{
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 0;
}

/** A zero-filled block for frames of bytesPerFrame, or null when it is too large or cannot be
 *  allocated. The size is computed in 64 bits. */
void* blockForFrames(sf_count_t frames, int64_t bytesPerFrame, int64_t* bytes)
{
    if (frames < 0 || frames > kMaxBlockBytes)
        return nullptr;
    *bytes = static_cast<int64_t>(frames) * bytesPerFrame;
    if (*bytes > kMaxBlockBytes)
        return nullptr;
    return std::calloc(*bytes > 0 ? static_cast<size_t>(*bytes) : 1, 1);
}

}  // namespace

void* CDGetOpenALAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                           ALsizei* outSampleRate)
{
    if (!path)
        return nullptr;
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char* dot = std::strrchr(name, '.');
    if (!dot || strcasecmp(dot + 1, "wav") == 0)
        return CDloadWaveAudioData(path, outDataSize, outDataFormat, outSampleRate);
    return CDloadCafAudioData(path, outDataSize, outDataFormat, outSampleRate);
}

void* CDloadWaveAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                          ALsizei* outSampleRate)
{
    SoundFile file(path);
    const SF_INFO& info = file.info;
    if (!file.usable() || !storesSamplesRaw(info.format & SF_FORMAT_TYPEMASK))
        return nullptr;
    int bytesPerSample;
    switch (info.format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
        bytesPerSample = 1;
        break;
    case SF_FORMAT_PCM_16:
        bytesPerSample = 2;
        break;
    default:
        return nullptr;
    }
    const bool needsSwap = sf_command(file.handle, SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) != 0;
    if (needsSwap != hostIsBigEndian())
        return nullptr;  // big-endian data

    int64_t expected = 0;
    void* data = blockForFrames(info.frames, static_cast<int64_t>(info.channels) * bytesPerSample, &expected);
    if (!data)
        return nullptr;
    const sf_count_t read = expected > 0 ? sf_read_raw(file.handle, data, expected) : 0;
    if (read < 0 || sf_error(file.handle) != SF_ERR_NO_ERROR)
    {
        std::free(data);
        return nullptr;
    }
    *outDataSize = static_cast<ALsizei>(read);
    if (bytesPerSample == 2)
        *outDataFormat = info.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    else
        *outDataFormat = info.channels > 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    *outSampleRate = static_cast<ALsizei>(info.samplerate);
    return data;
}

void* CDloadCafAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                         ALsizei* outSampleRate)
{
    SoundFile file(path);
    const SF_INFO& info = file.info;
    if (!file.usable())
        return nullptr;
    const int64_t bytesPerFrame = 2 * static_cast<int64_t>(info.channels);
    int64_t size = 0;
    void* data = blockForFrames(info.frames, bytesPerFrame, &size);
    if (!data)
        return nullptr;
    const sf_count_t frames =
        info.frames > 0 ? sf_readf_short(file.handle, static_cast<short*>(data), info.frames) : 0;
    if (frames < 0 || sf_error(file.handle) != SF_ERR_NO_ERROR)
    {
        std::free(data);
        return nullptr;
    }
    *outDataSize = static_cast<ALsizei>(frames * bytesPerFrame);
    *outDataFormat = info.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    *outSampleRate = static_cast<ALsizei>(info.samplerate);
    return data;
}

}  // namespace LanternAudio
