// Sound files from bytes, through the readers the sound engine uses; no OpenAL.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LanternAudio/CDAudioDataLoaders.h"

namespace {

/** One file per extension, rewritten for every input. */
std::string scratchPath(const char* extension)
{
    return std::string("/tmp/fuzz_sound_file.") + std::to_string(getpid()) + "." + extension;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the reader: the PCM reader (with its conversions) or the decoder.
    const char* extension = size > 0 && (data[0] & 1) ? "ogg" : "wav";
    const std::string path = scratchPath(extension);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    if (size > 1)
        std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    ALsizei bytes = 0;
    ALenum format = 0;
    ALsizei rate = 0;
    void* block = LanternAudio::CDGetOpenALAudioData(path.c_str(), &bytes, &format, &rate);
    if (block)
    {
        // The size the reader reports must lie inside the block it allocated.
        if (bytes > 0)
        {
            volatile unsigned char last = static_cast<unsigned char*>(block)[bytes - 1];
            (void)last;
        }
        std::free(block);
    }
    std::remove(path.c_str());
    return 0;
}
