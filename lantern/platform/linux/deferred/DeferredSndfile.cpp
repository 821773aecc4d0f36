// The sound file decoder library (and its codecs), opened on the first sound file.
#include <sndfile.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// Passes libsndfile calls on to the library named by sndfileLibrary: a file is opened from a
// descriptor, read or sought in frames, and closed. A nonzero closeDesc hands the descriptor to
// sf_close.
LANTERN_DEFERRED_LIBRARY(sndfileLibrary, LANTERN_SONAME_SNDFILE)

}  // namespace

extern "C" {

// Units differ: sf_readf_short counts frames, sf_read_raw bytes. Reading 1024 stereo frames fills
// 2048 shorts, or 4096 bytes. After a failed open, sf_strerror takes null to give the reason.
LANTERN_DEFERRED(sndfileLibrary, int, sf_close, (SNDFILE * file), (file))
LANTERN_DEFERRED(sndfileLibrary, int, sf_command, (SNDFILE * file, int command, void* data, int size),
                 (file, command, data, size))
LANTERN_DEFERRED(sndfileLibrary, int, sf_error, (SNDFILE * file), (file))
LANTERN_DEFERRED(sndfileLibrary, SNDFILE*, sf_open_fd, (int fd, int mode, SF_INFO* info, int closeDesc),
                 (fd, mode, info, closeDesc))
LANTERN_DEFERRED(sndfileLibrary, sf_count_t, sf_read_raw, (SNDFILE * file, void* ptr, sf_count_t bytes), (file, ptr, bytes))
LANTERN_DEFERRED(sndfileLibrary, sf_count_t, sf_readf_float, (SNDFILE * file, float* ptr, sf_count_t frames),
                 (file, ptr, frames))
LANTERN_DEFERRED(sndfileLibrary, sf_count_t, sf_readf_short, (SNDFILE * file, short* ptr, sf_count_t frames),
                 (file, ptr, frames))
LANTERN_DEFERRED(sndfileLibrary, sf_count_t, sf_seek, (SNDFILE * file, sf_count_t frames, int whence), (file, frames, whence))
LANTERN_DEFERRED(sndfileLibrary, const char*, sf_strerror, (SNDFILE * file), (file))

}  // extern "C"
