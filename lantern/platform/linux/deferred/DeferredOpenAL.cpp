// The audio library (and its sound-server back ends), opened when the audio engine first
// starts.
#include <AL/al.h>
#include <AL/alc.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// Passes both the device and context calls (alc) and the source and buffer calls (al) on to one
// library. The order of use matters: a device is opened, a context is created on it and made
// current, and only then do the al functions have something to act on, since they take no context
// argument. Teardown runs backwards, and alcGetContextsDevice has to be asked before the context
// is destroyed. Functions obtained through alcGetProcAddress are called by pointer and need no
// entry here.
LANTERN_DEFERRED_LIBRARY(openalLibrary, LANTERN_SONAME_OPENAL)

}  // namespace

extern "C" {

// The void al functions report failure only through alGetError, which also clears the error, so an
// old error must be read away before a call is checked. alBufferData copies the samples, and its
// size is in bytes: 1024 frames of 16-bit stereo are 4096. Only processed buffers can be unqueued;
// alSourceStop marks the whole queue processed, which is why a source is stopped and emptied
// before its buffers are deleted.
LANTERN_DEFERRED(openalLibrary, void, alBufferData, (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
                 (buffer, format, data, size, freq))
LANTERN_DEFERRED(openalLibrary, void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
LANTERN_DEFERRED(openalLibrary, void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
LANTERN_DEFERRED(openalLibrary, void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
LANTERN_DEFERRED(openalLibrary, void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
LANTERN_DEFERRED(openalLibrary, ALenum, alGetError, (), ())
LANTERN_DEFERRED(openalLibrary, void, alGetListenerf, (ALenum param, ALfloat* value), (param, value))
LANTERN_DEFERRED(openalLibrary, void, alGetSourcef, (ALuint source, ALenum param, ALfloat* value),
                 (source, param, value))
LANTERN_DEFERRED(openalLibrary, void, alGetSourcefv, (ALuint source, ALenum param, ALfloat* values),
                 (source, param, values))
LANTERN_DEFERRED(openalLibrary, void, alGetSourcei, (ALuint source, ALenum param, ALint* value),
                 (source, param, value))
LANTERN_DEFERRED(openalLibrary, void, alListenerf, (ALenum param, ALfloat value), (param, value))
LANTERN_DEFERRED(openalLibrary, void, alSourcePause, (ALuint source), (source))
LANTERN_DEFERRED(openalLibrary, void, alSourcePlay, (ALuint source), (source))
LANTERN_DEFERRED(openalLibrary, void, alSourceQueueBuffers, (ALuint source, ALsizei nb, const ALuint* buffers),
                 (source, nb, buffers))
LANTERN_DEFERRED(openalLibrary, void, alSourceRewind, (ALuint source), (source))
LANTERN_DEFERRED(openalLibrary, void, alSourceStop, (ALuint source), (source))
LANTERN_DEFERRED(openalLibrary, void, alSourceUnqueueBuffers, (ALuint source, ALsizei nb, ALuint* buffers),
                 (source, nb, buffers))
LANTERN_DEFERRED(openalLibrary, void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
LANTERN_DEFERRED(openalLibrary, void, alSourcefv, (ALuint source, ALenum param, const ALfloat* values),
                 (source, param, values))
LANTERN_DEFERRED(openalLibrary, void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
LANTERN_DEFERRED(openalLibrary, ALCboolean, alcCloseDevice, (ALCdevice* device), (device))
LANTERN_DEFERRED(openalLibrary, ALCcontext*, alcCreateContext, (ALCdevice* device, const ALCint* attrlist),
                 (device, attrlist))
LANTERN_DEFERRED(openalLibrary, void, alcDestroyContext, (ALCcontext* context), (context))
LANTERN_DEFERRED(openalLibrary, ALCdevice*, alcGetContextsDevice, (ALCcontext* context), (context))
LANTERN_DEFERRED(openalLibrary, ALCcontext*, alcGetCurrentContext, (), ())
LANTERN_DEFERRED(openalLibrary, void*, alcGetProcAddress, (ALCdevice* device, const ALCchar* funcname),
                 (device, funcname))
LANTERN_DEFERRED(openalLibrary, ALCboolean, alcMakeContextCurrent, (ALCcontext* context), (context))
LANTERN_DEFERRED(openalLibrary, ALCdevice*, alcOpenDevice, (const ALCchar* devicename), (devicename))

}  // extern "C"
