/*
 * Reads sound files through libsndfile into one heap block, either byte for byte or decoded to
 * 16-bit samples. Both readers pass the file through the same usability check, size their block
 * with the same bounded helper, and write the out-values only once the data is in. The entry point
 * that looks at the extension starts with one reader and turns from the raw to the converting one
 * only when a flag says the samples are linear but unsuitable. Causes travel up through a string
 * pointer, and the wrappers without such a parameter log them.
 */
#include "LanternAudio/CDAudioDataLoaders.h"

#include <sndfile.h>
#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CCCommon.h"
#include "platform/linux/HostSoundFile.h"

namespace LanternAudio {

namespace {

// The size is reported as an ALsizei, a signed 32-bit integer, so a larger block could not be
// described to OpenAL.
constexpr int64_t kMaxBlockBytes = INT32_MAX;

using lantern::host::HostSoundFile;

/** An opened file with one or two channels and a sample rate, or the reason it is not. */
bool openUsable(HostSoundFile& file, const char* path, std::string* cause)
{
    if (!path)
    {
        *cause = "no file name";
        return false;
    }
    if (!file.open(path))
    {
        *cause = file.failure();
        return false;
    }
    const SF_INFO& info = file.info();
    // The formats reported by the readers are the mono and stereo ones, so a file with more
    // channels has nothing to map to.
    if (info.channels < 1 || info.channels > 2)
    {
        *cause = std::to_string(info.channels) + " channels; at most 2 can play";
        return false;
    }
    if (info.samplerate <= 0)
    {
        *cause = "no sample rate";
        return false;
    }
    return true;
}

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

/** Uncompressed integer or float samples, of any width. */
bool isLinearSamples(int subtype)
{
    switch (subtype)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        return true;
    default:
        return false;
    }
}

bool hostIsBigEndian()
{
    // A little-endian host stores the low byte of 1 first, so a first byte of 0 means big-endian.
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 0;
}

/** A zero-filled block for frames of bytesPerFrame, or null when it is too large or cannot be
 *  allocated. The size is computed in 64 bits. */
void* blockForFrames(sf_count_t frames, int64_t bytesPerFrame, int64_t* bytes, std::string* cause)
{
    // Bounding the frame count first keeps the product below far inside 64 bits, as a frame here
    // takes at most 4 bytes.
    if (frames < 0 || frames > kMaxBlockBytes)
    {
        *cause = "too long to load";
        return nullptr;
    }
    *bytes = static_cast<int64_t>(frames) * bytesPerFrame;
    // At 4 bytes a frame (16-bit stereo), 536870911 frames make 2147483644 bytes and pass; one
    // frame more is refused.
    if (*bytes > kMaxBlockBytes)
    {
        *cause = "too long to load";
        return nullptr;
    }
    // A file without frames still gets one byte, so a null result means failure and nothing else.
    void* block = std::calloc(*bytes > 0 ? static_cast<size_t>(*bytes) : 1, 1);
    if (!block)
        *cause = "out of memory";
    return block;
}

/** The PCM reader. *wide is set when the file holds linear samples in a raw container that
 *  this reader does not take (wider than 16 bits, float or big-endian). */
void* readRawPcm(const char* path, ALsizei* outDataSize, ALenum* outDataFormat, ALsizei* outSampleRate,
                 std::string* cause, bool* wide)
{
    HostSoundFile file;
    if (!openUsable(file, path, cause))
        return nullptr;
    const SF_INFO& info = file.info();
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    if (!storesSamplesRaw(info.format & SF_FORMAT_TYPEMASK))
    {
        *cause = "not an uncompressed PCM file";
        return nullptr;
    }
    // Raised before the width and byte order checks, so that a refusal by either leaves it set and
    // the caller knows that converting is worth a try.
    if (wide)
        *wide = isLinearSamples(subtype);
    int bytesPerSample;
    switch (subtype)
    {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_S8:
        bytesPerSample = 1;
        break;
    case SF_FORMAT_PCM_16:
        bytesPerSample = 2;
        break;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        *cause = "samples wider than 16 bits";
        return nullptr;
    default:
        *cause = "compressed samples";
        if (wide)
            *wide = false;
        return nullptr;
    }
    // libsndfile says whether the data must be swapped for this host. On a little-endian host a
    // needed swap means big-endian data; on a big-endian host it means little-endian data.
    // Comparing with the host's own order therefore refuses big-endian files on both.
    const bool needsSwap = sf_command(file.handle(), SFC_RAW_DATA_NEEDS_ENDSWAP, nullptr, 0) != 0;
    if (needsSwap != hostIsBigEndian())
    {
        *cause = "big-endian samples";
        return nullptr;
    }
    // The samples are acceptable from here on. Later failures concern size, memory or reading, and
    // the cleared flag keeps the caller from going on to the converting reader.
    if (wide)
        *wide = false;

    int64_t expected = 0;
    void* data = blockForFrames(info.frames, static_cast<int64_t>(info.channels) * bytesPerSample, &expected,
                                cause);
    if (!data)
        return nullptr;
    // The count of bytes read, not the expected one, becomes the reported size, so a short read
    // without an error still loads with its real length.
    const sf_count_t read = expected > 0 ? sf_read_raw(file.handle(), data, expected) : 0;
    if (read < 0 || sf_error(file.handle()) != SF_ERR_NO_ERROR)
    {
        *cause = std::string("cannot be read: ") + sf_strerror(file.handle());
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

/** The converting reader: every decodable file becomes 16-bit signed samples. */
void* readConverted(const char* path, ALsizei* outDataSize, ALenum* outDataFormat, ALsizei* outSampleRate,
                    std::string* cause)
{
    HostSoundFile file;
    if (!openUsable(file, path, cause))
        return nullptr;
    const SF_INFO& info = file.info();
    // Two bytes per sample: 44100 stereo frames need 176400 bytes.
    const int64_t bytesPerFrame = 2 * static_cast<int64_t>(info.channels);
    int64_t size = 0;
    void* data = blockForFrames(info.frames, bytesPerFrame, &size, cause);
    if (!data)
        return nullptr;
    const sf_count_t frames =
        info.frames > 0 ? file.readShorts(static_cast<short*>(data), info.frames) : 0;
    if (frames < 0 || sf_error(file.handle()) != SF_ERR_NO_ERROR)
    {
        *cause = std::string("cannot be decoded: ") + sf_strerror(file.handle());
        std::free(data);
        return nullptr;
    }
    *outDataSize = static_cast<ALsizei>(frames * bytesPerFrame);
    *outDataFormat = info.channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    *outSampleRate = static_cast<ALsizei>(info.samplerate);
    return data;
}

// The cause must stay a reference. Callers fill that string in the call that makes the first
// argument, and the order of arguments is unspecified, so a copy could be taken while it is still
// empty.
void* logged(void* data, const char* path, const std::string& cause)
{
    if (!data)
        lantern::CCLog("cannot load sound %s: %s", path ? path : "(null)", cause.c_str());
    return data;
}

}  // namespace

void* CDReadOpenALAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat, ALsizei* outSampleRate,
                            std::string* cause)
{
    if (!path)
    {
        *cause = "no file name";
        return nullptr;
    }
    // The dot is looked for only after the last slash, so "sounds.v2/beep" counts as having no
    // extension.
    const char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    const char* dot = std::strrchr(name, '.');
    // "beep.ogg" is converted at once, while "beep.WAV" and "beep" go on to the raw reader.
    if (dot && strcasecmp(dot + 1, "wav") != 0)
        return readConverted(path, outDataSize, outDataFormat, outSampleRate, cause);
    bool wide = false;
    void* data = readRawPcm(path, outDataSize, outDataFormat, outSampleRate, cause, &wide);
    // Wider, float and big-endian samples are converted to 16 bits rather than refused.
    if (!data && wide)
        data = readConverted(path, outDataSize, outDataFormat, outSampleRate, cause);
    return data;
}

void* CDGetOpenALAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                           ALsizei* outSampleRate)
{
    std::string cause;
    return logged(CDReadOpenALAudioData(path, outDataSize, outDataFormat, outSampleRate, &cause), path, cause);
}

void* CDloadWaveAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                          ALsizei* outSampleRate)
{
    std::string cause;
    // No flag is asked for, so wide, float or big-endian samples are refused here without a second
    // attempt.
    return logged(readRawPcm(path, outDataSize, outDataFormat, outSampleRate, &cause, nullptr), path, cause);
}

void* CDloadCafAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                         ALsizei* outSampleRate)
{
    std::string cause;
    return logged(readConverted(path, outDataSize, outDataFormat, outSampleRate, &cause), path, cause);
}

}  // namespace LanternAudio
