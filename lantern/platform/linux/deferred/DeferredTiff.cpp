// The TIFF decoder library, opened on the first TIFF image.
#include <tiffio.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// The library object is a function-local static, so it is built when the first forwarder below
// runs, not at program start, and all of them share it. The unnamed namespace keeps the accessor
// private to this file.
LANTERN_DEFERRED_LIBRARY(tiffLibrary, LANTERN_SONAME_TIFF)

}  // namespace

extern "C" {

// Each entry keeps its own address in a static, so the first call of a function does the look-up
// and later calls go straight through the pointer. TIFFClose(tif), for example, becomes a look-up
// of "TIFFClose" followed by return real(tif), a form C++ accepts for void too. The parentheses
// around a parameter list make its commas part of one macro argument.
LANTERN_DEFERRED(tiffLibrary, TIFF*, TIFFClientOpenExt,
                 (const char* name, const char* mode, thandle_t handle, TIFFReadWriteProc read,
                  TIFFReadWriteProc write, TIFFSeekProc seek, TIFFCloseProc close, TIFFSizeProc size,
                  TIFFMapFileProc map, TIFFUnmapFileProc unmap, TIFFOpenOptions* options),
                 (name, mode, handle, read, write, seek, close, size, map, unmap, options))
LANTERN_DEFERRED(tiffLibrary, void, TIFFClose, (TIFF * tif), (tif))
LANTERN_DEFERRED(tiffLibrary, TIFFOpenOptions*, TIFFOpenOptionsAlloc, (void), ())
LANTERN_DEFERRED(tiffLibrary, void, TIFFOpenOptionsFree, (TIFFOpenOptions * options), (options))
LANTERN_DEFERRED(tiffLibrary, void, TIFFOpenOptionsSetErrorHandlerExtR,
                 (TIFFOpenOptions * options, TIFFErrorHandlerExtR handler, void* user), (options, handler, user))
LANTERN_DEFERRED(tiffLibrary, void, TIFFOpenOptionsSetMaxSingleMemAlloc, (TIFFOpenOptions * options, tmsize_t size),
                 (options, size))
LANTERN_DEFERRED(tiffLibrary, void, TIFFOpenOptionsSetWarningHandlerExtR,
                 (TIFFOpenOptions * options, TIFFErrorHandlerExtR handler, void* user), (options, handler, user))
LANTERN_DEFERRED(tiffLibrary, int, TIFFRGBAImageBegin, (TIFFRGBAImage * image, TIFF* tif, int stop, char message[1024]),
                 (image, tif, stop, message))
LANTERN_DEFERRED(tiffLibrary, void, TIFFRGBAImageEnd, (TIFFRGBAImage * image), (image))
LANTERN_DEFERRED(tiffLibrary, int, TIFFRGBAImageGet, (TIFFRGBAImage * image, uint32_t* raster, uint32_t w, uint32_t h),
                 (image, raster, w, h))
LANTERN_DEFERRED(tiffLibrary, int, TIFFRGBAImageOK, (TIFF * tif, char message[1024]), (tif, message))

}  // extern "C"
