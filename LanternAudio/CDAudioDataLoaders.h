#ifndef LANTERNAUDIO_CDAUDIODATALOADERS_H
#define LANTERNAUDIO_CDAUDIODATALOADERS_H

#include <AL/al.h>

#include <string>

namespace LanternAudio {

// Readers that turn a sound file into one block of interleaved PCM samples for an OpenAL
// buffer. The block is malloc'ed and the caller frees it. On failure they return null, leave
// the out-values unwritten and log one line naming the file and the cause; blocks above
// INT32_MAX bytes are refused. Only regular files are read: a pipe or a directory is refused
// at once.

/** Picks the reader by the path's extension: "wav" in any case, or no extension, takes the PCM
 *  reader; anything else the converting reader. Uncompressed samples the PCM reader refuses
 *  (24 or 32 bits, float, big-endian) are converted to 16 bits instead. */
void* CDGetOpenALAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                           ALsizei* outSampleRate);

/** CDGetOpenALAudioData without the log line: on failure *cause says why. */
void* CDReadOpenALAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat, ALsizei* outSampleRate,
                            std::string* cause);

/** Uncompressed little-endian linear PCM of 8 or 16 bits and at most 2 channels, in any
 *  container that stores samples raw (WAV, AIFF-C, CAF, ...); 8-bit samples are passed on as
 *  the file stores them. */
void* CDloadWaveAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                          ALsizei* outSampleRate);

/** Any decodable file of at most 2 channels (WAV, AIFF, FLAC, Ogg Vorbis, MP3, CAF, ...),
 *  converted to 16-bit signed little-endian PCM at the file's rate. The size is that of the
 *  frames delivered. */
void* CDloadCafAudioData(const char* path, ALsizei* outDataSize, ALenum* outDataFormat,
                         ALsizei* outSampleRate);

}  // namespace LanternAudio

#endif
