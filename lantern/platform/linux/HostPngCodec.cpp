/*
 * Converts between PNG data in memory and rows of 8-bit pixels through libpng. Decoding requests
 * transforms that bring every colour type to four-byte RGBA, premultiplied when the source has
 * transparency; encoding writes the given bytes without changing their alpha. libpng reports
 * errors by jumping back to a setjmp point in each method, which frees what was allocated so far
 * and returns false.
 */
#include "platform/linux/HostPngCodec.h"

#include <png.h>

#include <cstring>
#include <new>

#include "support/ccDecodeLimits.h"

namespace lantern {
namespace host {

namespace {

// Read cursor over the caller's bytes. offset never passes length, so the subtraction in pngRead
// cannot wrap.
struct PngSource
{
    const unsigned char* data;
    size_t length;
    size_t offset;
};

void pngRead(png_structp png, png_bytep out, png_size_t count)
{
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->length - src->offset)
    {
        png_error(png, "read past the end of the data");
    }
    memcpy(out, src->data + src->offset, count);
    src->offset += count;
}

// libpng requires that an error handler does not return; this one drops the message and jumps to
// the active setjmp.
void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which prints warnings to stderr.
void pngWarning(png_structp, png_const_charp)
{
}

void pngWrite(png_structp png, png_bytep data, png_size_t count)
{
    std::vector<unsigned char>* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// Without a flush function libpng would treat the io pointer as a stdio file, and here it is a
// vector.
void pngFlush(png_structp)
{
}

/** Premultiplies each decoded RGBA row as libpng hands it over, while it is in the cache. */
void premultiplyRow(png_structp, png_row_infop row, png_bytep data)
{
    if (row->bit_depth == 8 && row->channels == 4)
    {
        premultiplyRGBA(data, row->width);
    }
}

}  // namespace

bool HostPngCodec::isPng(const unsigned char* data, size_t length)
{
    // The length is tested first because the comparison reads eight bytes.
    return length >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool HostPngCodec::decode(const unsigned char* data, size_t length, HostImageBuffer* out)
{
    if (!isPng(data, length))
    {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
    {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }

    PngSource source = {data, length, 0};
    // Volatile because both change after setjmp and are read after a longjmp; ordinary locals
    // would then have indeterminate values.
    unsigned char* volatile pixels = nullptr;
    png_bytep* volatile rows = nullptr;

    // Entered after any libpng error. Deleting a null pointer does nothing, so this serves every
    // stage.
    if (setjmp(png_jmpbuf(png)))
    {
        delete[] pixels;
        delete[] rows;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    const ccDecodeLimits& limits = ccGetDecodeLimits();
    // Set before the header is read, so libpng itself refuses larger sides and any chunk needing
    // more than 8 MiB.
    png_set_user_limits(png, limits.maxImageSide, limits.maxImageSide);
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    int colorType = png_get_color_type(png, info);
    if (!ccDecodeImageSizeAllowed(width, height))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    // A tRNS chunk gives transparency to images whose colour type has no alpha channel, such as
    // palettes.
    bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;

    // The requests below add up: a 2-bit grey sample of 1 becomes 85, then 85, 85, 85, and finally
    // gets an alpha of 255.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_palette_to_rgb(png);
    }
    if ((colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) && bitDepth < 8)
    {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (hasTrns)
    {
        png_set_tRNS_to_alpha(png);
    }
    if (bitDepth == 16)
    {
        png_set_scale_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    {
        png_set_gray_to_rgb(png);
    }
    if (!hasAlpha)
    {
        // Opaque pixels would not change when premultiplied, so the row transform is left out for
        // them.
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    if (hasAlpha)
    {
        png_set_read_user_transform_fn(png, premultiplyRow);
    }
    // Applies the requests to info, so the row size read next describes the converted output.
    png_read_update_info(png, info);

    size_t rowBytes = png_get_rowbytes(png, info);
    // A row 100 pixels wide must take exactly 400 bytes, as the buffer and its consumers assume
    // RGBA.
    if (rowBytes != static_cast<size_t>(width) * 4)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    pixels = new (std::nothrow) unsigned char[rowBytes * height];
    rows = new (std::nothrow) png_bytep[height];
    if (!pixels || !rows)
    {
        // Goes to the cleanup above, which frees whichever allocation succeeded.
        png_longjmp(png, 1);
    }
    for (png_uint_32 y = 0; y < height; y++)
    {
        rows[y] = pixels + y * rowBytes;
    }
    png_read_image(png, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;

    // out is touched only from here on, so a failed decode leaves it unchanged. It takes ownership
    // of the new pixels, and its old ones must be null or come from new[].
    out->width = width;
    out->height = height;
    out->sourceHasAlpha = hasAlpha;
    delete[] out->pixels;
    out->pixels = pixels;
    return true;
}

bool HostPngCodec::encode(const unsigned char* pixels, unsigned width, unsigned height, bool hasAlpha,
                          std::vector<unsigned char>* out)
{
    if (!pixels || width == 0 || height == 0)
    {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png)
    {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png)))
    {
        delete[] rows;
        png_destroy_write_struct(&png, &info);
        // Drops partly written data, so a failure leaves an empty vector.
        out->clear();
        return false;
    }
    out->clear();
    png_set_write_fn(png, out, pngWrite, pngFlush);
    png_set_IHDR(png, info, width, height, 8, hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed without padding: 10 RGB pixels take 30 bytes.
    size_t rowBytes = static_cast<size_t>(width) * (hasAlpha ? 4 : 3);
    rows = new (std::nothrow) png_bytep[height];
    if (!rows)
    {
        png_longjmp(png, 1);
    }
    for (unsigned y = 0; y < height; y++)
    {
        // libpng's row type is not const, but writing only reads the pixels.
        rows[y] = const_cast<png_bytep>(pixels + y * rowBytes);
    }
    png_write_image(png, rows);
    png_write_end(png, info);
    delete[] rows;
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace host
}  // namespace lantern
