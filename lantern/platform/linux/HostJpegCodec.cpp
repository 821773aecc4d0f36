/*
 * Decodes JPEG data from memory to opaque RGBA and encodes packed RGB to JPEG through libjpeg. The
 * library reports fatal errors through a callback, which jumps back to the setjmp in decode() or
 * encode(), where everything is released and false is returned. Warnings about data that ends
 * early only set a flag, which decode() tests as it goes.
 */
#include "platform/linux/HostJpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "support/ccDecodeLimits.h"

namespace lantern {
namespace host {

namespace {

// Progressive files can hold any number of scans; real ones have a handful.
const int kMaxScans = 256;

// pub must stay the first member: libjpeg holds a pointer to it, and the callbacks cast that
// pointer back to the whole struct.
struct JpegErrorManager
{
    jpeg_error_mgr pub;
    jmp_buf jump;
    bool truncated;
};

// libjpeg requires that this handler does not return, and its default one exits the process.
void jpegErrorExit(j_common_ptr cinfo)
{
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    longjmp(err->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    JpegErrorManager* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // The data ending before the frame is whole: a cut file (EOF) or an end marker that comes
    // early (a header claiming more lines than the scan holds). The decoder would fill the
    // rest with grey.
    if (level < 0 && (err->pub.msg_code == JWRN_JPEG_EOF || err->pub.msg_code == JWRN_HIT_MARKER))
    {
        err->truncated = true;
    }
}

// The library calls this while it works through the input, so scan 257 stops a decode even inside
// a single library call.
void jpegProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor)
    {
        j_decompress_ptr dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (dinfo->input_scan_number > kMaxScans)
        {
            longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
        }
    }
}

}  // namespace

bool HostJpegCodec::isJpeg(const unsigned char* data, size_t length)
{
    // The start-of-image marker FF D8, followed by the FF that opens the next marker.
    return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool HostJpegCodec::decode(const unsigned char* data, size_t length, HostImageBuffer* out)
{
    if (!isJpeg(data, length))
    {
        return false;
    }
    jpeg_decompress_struct cinfo;
    JpegErrorManager jerr;
    jpeg_progress_mgr progress;
    // volatile, because it changes after setjmp and must still hold its value after a longjmp.
    unsigned char* volatile pixels = nullptr;

    // The handlers go in before the decompressor is created, since creation can already report an
    // error.
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = jpegErrorExit;
    jerr.pub.emit_message = jpegEmitMessage;
    jerr.truncated = false;
    if (setjmp(jerr.jump))
    {
        delete[] pixels;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = jpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    jpeg_read_header(&cinfo, TRUE);

    // libjpeg turns YCCK into CMYK but not CMYK into RGB, so both are read as CMYK and converted
    // row by row below.
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // Gives the output size before decompression starts, so an image over the limit is refused
    // before its pixel buffer is allocated.
    jpeg_calc_output_dimensions(&cinfo);
    if (!ccDecodeImageSizeAllowed(cinfo.output_width, cinfo.output_height))
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 4)
    {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }

    size_t rowBytes = static_cast<size_t>(cinfo.output_width) * 4;
    pixels = new (std::nothrow) unsigned char[rowBytes * cinfo.output_height];
    if (!pixels)
    {
        // Reuses the cleanup at the setjmp above.
        longjmp(jerr.jump, 1);
    }
    while (cinfo.output_scanline < cinfo.output_height)
    {
        JSAMPROW row = pixels + rowBytes * cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
        {
            longjmp(jerr.jump, 1);
        }
        if (jerr.truncated)
        {
            break;
        }
        if (cmyk)
        {
            // Inverted CMYK as such files store it: colour = C * K / 255.
            for (size_t x = 0; x < rowBytes; x += 4)
            {
                unsigned int k = row[x + 3];
                // Adding 127 rounds to nearest: C 200 with K 128 gives (25600 + 127) / 255 = 100.
                // K is read before its byte becomes the opaque alpha.
                row[x] = static_cast<unsigned char>((row[x] * k + 127) / 255);
                row[x + 1] = static_cast<unsigned char>((row[x + 1] * k + 127) / 255);
                row[x + 2] = static_cast<unsigned char>((row[x + 2] * k + 127) / 255);
                row[x + 3] = 255;
            }
        }
    }
    if (jerr.truncated)
    {
        delete[] pixels;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_finish_decompress(&cinfo);
    out->width = cinfo.output_width;
    out->height = cinfo.output_height;
    out->sourceHasAlpha = false;
    jpeg_destroy_decompress(&cinfo);
    // out owns its pixels through new[], so an earlier image is freed before the new one is handed
    // over.
    delete[] out->pixels;
    out->pixels = pixels;
    // Tested again because finishing reads on to the end marker and can still meet the end of the
    // data.
    return !jerr.truncated;
}

bool HostJpegCodec::encode(const unsigned char* rgb, unsigned width, unsigned height, int quality,
                           std::vector<unsigned char>* out)
{
    if (!rgb || width == 0 || height == 0)
    {
        return false;
    }
    jpeg_compress_struct cinfo;
    JpegErrorManager jerr;
    unsigned char* volatile buffer = nullptr;
    unsigned long size = 0;

    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = jpegErrorExit;
    jerr.pub.emit_message = jpegEmitMessage;
    jerr.truncated = false;
    if (setjmp(jerr.jump))
    {
        jpeg_destroy_compress(&cinfo);
        free(buffer);
        return false;
    }
    jpeg_create_compress(&cinfo);
    unsigned char* dest = nullptr;
    // With dest null the library allocates the buffer with malloc and grows it as needed, hence
    // free() and not delete[].
    jpeg_mem_dest(&cinfo, &dest, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The defaults sample luma 2x2 against 1x1 for chroma; luma at 1x1 puts all components at the
    // same resolution. This must follow jpeg_set_defaults, which sets the factors.
    if (quality >= 100)
    {
        // Full colour resolution at the best quality.
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    size_t rowBytes = static_cast<size_t>(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + rowBytes * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // dest and size are final only once jpeg_finish_compress has flushed the output.
    buffer = dest;
    out->assign(dest, dest + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return true;
}

}  // namespace host
}  // namespace lantern
