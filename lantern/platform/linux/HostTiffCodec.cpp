/*
 * Decodes a TIFF held in memory into a top-down RGBA pixel array by giving libtiff a set of client
 * callbacks in place of a file. decode checks the signature, opens the image over a TiffSource on
 * its own stack, and lets the library's RGBA reader fill a new buffer that is handed to the output
 * only on success. The callbacks share that TiffSource, whose offset is the file position that
 * reads and seeks move.
 */
#include "platform/linux/HostTiffCodec.h"

#include <tiffio.h>

#include <cstring>
#include <new>

#include "support/ccDecodeLimits.h"

namespace lantern {
namespace host {

namespace {

// Read cursor over the caller's bytes, which it does not own. tiffRead and tiffSeek both keep
// offset at or below length, so length - offset cannot wrap.
struct TiffSource
{
    const unsigned char* data;
    toff_t length;
    toff_t offset;
};

tsize_t tiffRead(thandle_t handle, tdata_t buf, tsize_t size)
{
    TiffSource* src = static_cast<TiffSource*>(handle);
    if (size <= 0 || src->offset >= src->length)
    {
        return 0;
    }
    // A read past the end is cut short: with length 100 and offset 90, a request for 20 bytes
    // copies 10 and leaves offset at 100, and the next read returns 0.
    toff_t n = static_cast<toff_t>(size);
    if (n > src->length - src->offset)
    {
        n = src->length - src->offset;
    }
    memcpy(buf, src->data + src->offset, n);
    src->offset += n;
    return static_cast<tsize_t>(n);
}

tsize_t tiffWrite(thandle_t, tdata_t, tsize_t)
{
    return 0;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    TiffSource* src = static_cast<TiffSource*>(handle);
    toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? src->offset : src->length;
    // The unsigned sum wraps back into range: from offset 100, a relative seek of -20 gives 80. A
    // seek to before the start stays a huge number and is refused by the check below, while a seek
    // to exactly length is allowed.
    toff_t target = base + offset;  // negative offsets arrive as wrapped values
    if (target > src->length)
    {
        return static_cast<toff_t>(-1);
    }
    src->offset = target;
    return target;
}

int tiffClose(thandle_t)
{
    // Nothing to release, since the source lives on decode's stack.
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return static_cast<TiffSource*>(handle)->length;
}

int tiffMap(thandle_t, tdata_t*, toff_t*)
{
    // Zero reports that no mapping is available, so the library uses the read and seek callbacks.
    return 0;
}

void tiffUnmap(thandle_t, tdata_t, toff_t)
{
}

int tiffQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    // Nonzero marks the message as handled, which keeps the library from passing it on to its
    // global handler.
    return 1;
}

}  // namespace

bool HostTiffCodec::isTiff(const unsigned char* data, size_t length)
{
    // The first two bytes give the byte order and the next two hold 42 (classic TIFF) or 43
    // (BigTIFF) in that order. The length test comes first so that shorter input is never indexed.
    return length >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                           (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42) ||
                           (data[0] == 'I' && data[1] == 'I' && data[2] == 43 && data[3] == 0) ||
                           (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 43));
}

bool HostTiffCodec::decode(const unsigned char* data, size_t length, HostImageBuffer* out)
{
    if (!isTiff(data, length))
    {
        return false;
    }
    TiffSource source = {data, static_cast<toff_t>(length), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
    {
        return false;
    }
    // Caps each single allocation inside the library at four bytes per allowed pixel, so sizes
    // claimed by the file cannot demand more.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(ccGetDecodeLimits().maxImagePixels * 4));
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    TIFF* tif = TIFFClientOpenExt("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                  tiffMap, tiffUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tif)
    {
        return false;
    }

    bool ok = false;
    char message[1024];
    TIFFRGBAImage img;
    // The argument 1 makes the reader stop at the first error, so damaged data fails the decode
    // and does not yield a partly filled picture.
    if (TIFFRGBAImageOK(tif, message) && TIFFRGBAImageBegin(&img, tif, 1, message))
    {
        uint32_t width = img.width;
        uint32_t height = img.height;
        // Checked before the buffer size is computed and allocated, as both dimensions come from
        // the file.
        if (ccDecodeImageSizeAllowed(width, height))
        {
            size_t count = static_cast<size_t>(width) * height;
            unsigned char* pixels = new (std::nothrow) unsigned char[count * 4];
            if (pixels)
            {
                // Must be set before the get call; the reader otherwise puts the bottom row first.
                img.req_orientation = ORIENTATION_TOPLEFT;
                // Each packed value holds R in its low byte: bytes R, G, B, A in memory here.
                uint32_t* raster = reinterpret_cast<uint32_t*>(pixels);
                if (TIFFRGBAImageGet(&img, raster, width, height))
                {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
                    for (size_t i = 0; i < count; i++)
                    {
                        raster[i] = __builtin_bswap32(raster[i]);
                    }
#endif
                    out->width = width;
                    out->height = height;
                    out->sourceHasAlpha = img.alpha != 0;
                    // The old pixels are freed only now, so a failed decode leaves the output as
                    // it was. Clearing the local pointer after the handover turns the delete[]
                    // below into a no-op; on failure that delete[] frees the buffer.
                    delete[] out->pixels;
                    out->pixels = pixels;
                    pixels = nullptr;
                    ok = true;
                }
                delete[] pixels;
            }
        }
        TIFFRGBAImageEnd(&img);
    }
    TIFFClose(tif);
    return ok;
}

}  // namespace host
}  // namespace lantern
