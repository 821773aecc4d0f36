/*
 * Checks image decoding, raw pixel input, pixel access and saving. The helpers build PNG, JPEG,
 * TIFF and WebP files in memory with the real format libraries, so the tests need no image files
 * of their own, and small pixel patterns make the expected colours easy to work out by hand.
 * Encoded bytes go into CCImage, and the tests read back size, flags and single pixels through
 * coordinates that start at 1. Broken or oversized inputs are made by cutting or altering the same
 * encoded bytes, or by claiming a size in a bare header.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCImage.h"
#include "platform/CCFileUtils.h"
#include "support/ScopedDecodeLimits.h"
#include "support/TestHelpers.h"

using namespace lantern;
using lantern::test::TempDir;

namespace {

typedef std::vector<unsigned char> Bytes;

// Describes a PNG for encodePng. The palette and trns are written only when not empty, and the
// length of rows must be a whole multiple of height, since the row size is derived from it.
struct PngLayout
{
    unsigned width;
    unsigned height;
    int colorType;
    int bitDepth;
    bool interlaced;
    Bytes rows;  // packed in the file's own format
    std::vector<png_color> palette;
    Bytes trns;
};

// Write callback for libpng: it appends each piece to the Bytes object registered as the io
// pointer, so the file grows in memory.
void appendPng(png_structp png, png_bytep data, png_size_t n)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

Bytes encodePng(const PngLayout& layout)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error callback was given above, so libpng reports errors by jumping back to this point.
    // It has to be set before the write calls that follow, and an empty result marks the failure.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "PNG encoding failed";
        return Bytes();
    }
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
    {
        png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
    }
    if (!layout.trns.empty())
    {
        png_set_tRNS(png, info, layout.trns.data(), static_cast<int>(layout.trns.size()), nullptr);
    }
    png_write_info(png, info);
    if (layout.bitDepth == 16)
    {
        // PNG stores 16-bit samples with the high byte first, so the swap is needed for rows held
        // the other way round.
        png_set_swap(png);  // rows below hold 16-bit samples little-endian
    }
    // Deriving the row size this way covers packed formats too: a 4 x 2 image at 2 bits has 2
    // bytes in all, so 1 byte per row.
    size_t rowBytes = layout.rows.size() / layout.height;
    std::vector<png_bytep> rows(layout.height);
    for (unsigned y = 0; y < layout.height; y++)
    {
        rows[y] = const_cast<png_bytep>(layout.rows.data() + y * rowBytes);
    }
    // Takes complete rows even for an interlaced file; libpng picks the pixels for the seven
    // passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes encodeJpeg(unsigned width, unsigned height, int components, const Bytes& samples, bool progressive = false)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The standard error manager ends the process on a fatal error, so the arguments given here
    // have to be valid.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and stores pointer and size through
    // these addresses. Both are final only after jpeg_finish_compress, so the copy is made after
    // it, and the buffer is released with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. Quality and progressive
    // mode come afterwards, because this call would overwrite them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive)
    {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < height)
    {
        // jpeg_write_scanlines advances next_scanline, which both selects the next row and ends
        // the loop. Rows are packed, so row y starts at y * width * components.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return out;
}

Bytes encodeTiff(unsigned width, unsigned height, int samples, uint16_t extra, const Bytes& pixels)
{
    // libtiff writes to a named file here, so the image goes through a temporary directory and is
    // read back as bytes.
    TempDir dir;
    std::string path = dir.file("image.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    // A fourth sample has to be declared with its meaning, for example unassociated alpha. With
    // three samples the extra argument is ignored and callers pass 0.
    if (samples == 4)
    {
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    for (unsigned y = 0; y < height; y++)
    {
        TIFFWriteScanline(tif, const_cast<unsigned char*>(pixels.data() + y * width * samples), y, 0);
    }
    // Closing writes out the directory and the remaining data, so it must come before the file is
    // read.
    TIFFClose(tif);
    std::string bytes = lantern::test::readFile(path);
    return Bytes(bytes.begin(), bytes.end());
}

Bytes encodeWebpLossless(unsigned width, unsigned height, const Bytes& rgba)
{
    uint8_t* out = nullptr;
    // The stride is in bytes, four per pixel. The library allocates the output, so it is copied
    // and then released with WebPFree rather than free.
    size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &out);
    Bytes bytes(out, out + size);
    WebPFree(out);
    return bytes;
}

// A PNG whose IHDR claims the given size, with a valid CRC and no image data.
Bytes pngHeaderOnly(uint32_t width, uint32_t height)
{
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
    {
        // PNG numbers are written high byte first: 70000 is 0x00011170 and comes out as 00 01 11
        // 70.
        for (int s = 24; s >= 0; s -= 8)
        {
            b.push_back(static_cast<unsigned char>(v >> s));
        }
    }
    // The rest of the header: 8 bits per sample, colour type 6 for RGBA, then standard
    // compression, standard filter and no interlacing.
    b.insert(b.end(), {8, 6, 0, 0, 0});
    // The CRC covers the chunk type and its data, 4 + 13 = 17 bytes, starting after the 8-byte
    // signature and the 4-byte length. Being valid, it makes the decoder reject the file for its
    // claimed size or missing data, not for a bad checksum.
    uLong crc = crc32(0, b.data() + 12, 17);
    for (int s = 24; s >= 0; s -= 8)
    {
        b.push_back(static_cast<unsigned char>(crc >> s));
    }
    return b;
}

// Red grows by 20 per column and green by 20 per row, so a swapped axis or a wrong row offset
// changes the colour. The third pixel of the second row is (40, 20, 128). Values wrap from column
// or row 13 on, where 13 * 20 = 260 no longer fits a byte.
Bytes gradientRGB(unsigned width, unsigned height)
{
    Bytes b;
    for (unsigned y = 0; y < height; y++)
    {
        for (unsigned x = 0; x < width; x++)
        {
            b.insert(b.end(), {static_cast<unsigned char>(x * 20), static_cast<unsigned char>(y * 20), 128});
        }
    }
    return b;
}

struct Px
{
    float x, y;  // 1-based
    ccColor4B color;
};

::testing::AssertionResult near(const ccColor4B& a, const ccColor4B& b, int tolerance)
{
    // The subtraction of two bytes is done in int, so a negative difference is kept and abs works
    // as intended.
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
        std::abs(a.a - b.a) <= tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << int(a.r) << "," << int(a.g) << "," << int(a.b) << ","
                                         << int(a.a) << " want " << int(b.r) << "," << int(b.g) << "," << int(b.b)
                                         << "," << int(b.a);
}

class CCImageTest : public ::testing::Test
{
protected:
    void TearDown() override { CCPoolManager::purgePoolManager(); }
};

}  // namespace

// Runs each format through one table. Alpha in PNG and in unassociated TIFF comes out multiplied
// into the colours, while WebP keeps the colours as stored and reports no premultiplication.
TEST_F(CCImageTest, FixturesDecodeToTheirSizeFlagsAndPixels)
{
    // 16-bit RGBA, Adam7 interlaced, 9 x 9: sample (x, y) = x * 0x1F00 + 0xFF, y * 0x1C00, 0x8080, 0xFFFF or 0.
    Bytes rgba16;
    for (unsigned y = 0; y < 9; y++)
    {
        for (unsigned x = 0; x < 9; x++)
        {
            // Reduced to 8 bits, the pixel with x = 4 and y = 2 has red 0x7CFF, about 124, green
            // 0x3800, which is 56, and blue 128. Alpha is full where x + y is even and zero
            // elsewhere, so at (8, 9), counted from 1, the whole pixel turns to zero.
            unsigned short s[4] = {static_cast<unsigned short>(x * 0x1F00 + 0xFF), static_cast<unsigned short>(y * 0x1C00),
                                   0x8080, static_cast<unsigned short>((x + y) % 2 ? 0 : 0xFFFF)};
            for (unsigned short v : s)
            {
                rgba16.push_back(static_cast<unsigned char>(v & 0xFF));
                rgba16.push_back(static_cast<unsigned char>(v >> 8));
            }
        }
    }
    // Two bits give the values 0 to 3, which spread over 0 to 255 in steps of 85.
    Bytes grey2 = {0x1B, 0xE4};  // 2-bit grey, 4 x 2: 0 1 2 3 / 3 2 1 0
    // Premultiplied, the first pixel is 200 * 128 / 255 = 100, 100 * 128 / 255 = 50 and 50 * 128 /
    // 255 = 25. Opaque and fully transparent pixels are the two ends, and white at alpha 64
    // becomes 64 in all channels.
    Bytes rgbaHalf = {200, 100, 50, 128, 10, 20, 30, 255, 0, 0, 0, 0, 255, 255, 255, 64};
    Bytes rgbaHalf9x9;  // every pixel of every interlace pass premultiplied once
    for (int i = 0; i < 81; i++)
    {
        // A pixel processed twice would drop from 200 to 100 and then to 50, and one missed by a
        // pass would stay at 200, so a single expected colour catches both mistakes.
        rgbaHalf9x9.insert(rgbaHalf9x9.end(), {200, 100, 50, 128});
    }

    struct Case
    {
        const char* name;
        Bytes file;
        // With kFmtUnKnown the format has to be recognised from the bytes alone; two cases use it.
        EImageFormat format;
        unsigned width, height;
        bool premultiplied;
        std::vector<Px> samples;
        // 0 for exact decoders, 1 where reducing 16 bits or premultiplying may round either way, 2
        // for lossy JPEG.
        int tolerance;
    };
    const Case cases[] = {
        {"PNG RGB", encodePng({3, 2, PNG_COLOR_TYPE_RGB, 8, false, gradientRGB(3, 2), {}, {}}), kFmtPng, 3, 2, false,
         {{1, 1, {0, 0, 128, 255}}, {3, 2, {40, 20, 128, 255}}}, 0},
        {"PNG RGBA premultiplied", encodePng({4, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, rgbaHalf, {}, {}}), kFmtUnKnown,
         4, 1, true,
         {{1, 1, {100, 50, 25, 128}}, {2, 1, {10, 20, 30, 255}}, {3, 1, {0, 0, 0, 0}}, {4, 1, {64, 64, 64, 64}}}, 0},
        {"PNG 16-bit interlaced", encodePng({9, 9, PNG_COLOR_TYPE_RGB_ALPHA, 16, true, rgba16, {}, {}}), kFmtPng, 9, 9,
         true, {{1, 1, {1, 0, 128, 255}}, {9, 9, {249, 224, 128, 255}}, {8, 9, {0, 0, 0, 0}}, {5, 3, {125, 56, 128, 255}}},
         1},
        {"PNG 8-bit interlaced alpha", encodePng({9, 9, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, rgbaHalf9x9, {}, {}}),
         kFmtPng, 9, 9, true,
         {{1, 1, {100, 50, 25, 128}}, {5, 1, {100, 50, 25, 128}}, {2, 2, {100, 50, 25, 128}},
          {4, 7, {100, 50, 25, 128}}, {9, 9, {100, 50, 25, 128}}},
         0},
        {"PNG 2-bit grey", encodePng({4, 2, PNG_COLOR_TYPE_GRAY, 2, false, grey2, {}, {}}), kFmtPng, 4, 2, false,
         {{1, 1, {0, 0, 0, 255}}, {2, 1, {85, 85, 85, 255}}, {4, 1, {255, 255, 255, 255}}, {1, 2, {255, 255, 255, 255}}},
         0},
        {"PNG palette with transparency",
         encodePng({2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, Bytes{0, 1}, {{255, 0, 0}, {0, 255, 0}}, Bytes{255, 0}}),
         kFmtPng, 2, 1, true, {{1, 1, {255, 0, 0, 255}}, {2, 1, {0, 0, 0, 0}}}, 0},
        {"JPEG RGB", encodeJpeg(16, 8, 3, Bytes(16 * 8 * 3, 200)), kFmtJpg, 16, 8, false, {{5, 5, {200, 200, 200, 255}}},
         2},
        {"JPEG grey progressive", encodeJpeg(8, 8, 1, Bytes(64, 60), true), kFmtUnKnown, 8, 8, false,
         {{8, 8, {60, 60, 60, 255}}}, 2},
        {"TIFF RGB", encodeTiff(3, 2, 3, 0, gradientRGB(3, 2)), kFmtTiff, 3, 2, false,
         {{1, 1, {0, 0, 128, 255}}, {3, 2, {40, 20, 128, 255}}}, 0},
        {"TIFF unassociated alpha comes out premultiplied",
         encodeTiff(2, 1, 4, EXTRASAMPLE_UNASSALPHA, Bytes{200, 100, 50, 128, 1, 2, 3, 255}), kFmtTiff, 2, 1, true,
         {{1, 1, {100, 50, 25, 128}}, {2, 1, {1, 2, 3, 255}}}, 1},
        {"WebP lossless", encodeWebpLossless(4, 1, rgbaHalf), kFmtWebp, 4, 1, false,
         {{1, 1, {200, 100, 50, 128}}, {4, 1, {255, 255, 255, 64}}}, 0},
    };
    for (const Case& c : cases)
    {
        CCImage image;
        // The table is const, so a copy provides a writable pointer for the call.
        Bytes file = c.file;
        ASSERT_TRUE(image.initWithImageData(file.data(), static_cast<int>(file.size()), c.format)) << c.name;
        EXPECT_EQ(image.getWidth(), c.width) << c.name;
        EXPECT_EQ(image.getHeight(), c.height) << c.name;
        EXPECT_EQ(image.getBitsPerComponent(), 8) << c.name;
        // Holds for RGB, grey and JPEG sources as well, because pixels are returned as RGBA and
        // missing alpha reads as 255.
        EXPECT_TRUE(image.hasAlpha()) << c.name;
        EXPECT_EQ(image.isPremultipliedAlpha(), c.premultiplied) << c.name;
        for (const Px& p : c.samples)
        {
            EXPECT_TRUE(near(image.getColor4B(p.x, p.y), p.color, c.tolerance)) << c.name << " at " << p.x << "," << p.y;
        }
    }
}

// Raw input is taken as RGBA, so 2 x 2 pixels need 16 bytes, and its colours are kept without
// premultiplying.
TEST_F(CCImageTest, RawPixelsAndPixelAccess)
{
    Bytes raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 255};
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(raw.data(), 16, kFmtRawData, 2, 2, 8));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.isPremultipliedAlpha());
    EXPECT_TRUE(near(image.getColor4B(1, 1), ccc4(1, 2, 3, 4), 0));
    // Fractions are dropped, so 2.9 still means column 2.
    EXPECT_TRUE(near(image.getColor4B(2.9f, 1), ccc4(5, 6, 7, 8), 0));
    EXPECT_TRUE(near(image.getColor4B(1, 2), ccc4(9, 10, 11, 12), 0));
    ccColor4F f = image.getColor4F(2, 2);
    EXPECT_FLOAT_EQ(f.r, 13 / 255.0f);
    EXPECT_FLOAT_EQ(f.a, 1.0f);
    // Valid coordinates here run from 1 up to but not including 3. Values on either side, NaN and
    // a number too large for an int all give transparent black rather than a read outside the
    // buffer.
    for (float x : {0.0f, 0.99f, 3.0f, -1.0f, NAN, 1e30f})
    {
        EXPECT_TRUE(near(image.getColor4B(x, 1), ccc4(0, 0, 0, 0), 0)) << x;
        EXPECT_TRUE(near(image.getColor4B(1, x), ccc4(0, 0, 0, 0), 0)) << x;
    }
    // A second init replaces the first (the old buffer is freed).
    ASSERT_TRUE(image.initWithImageData(raw.data(), 16, kFmtRawData, 1, 4, 8));
    EXPECT_EQ(image.getHeight(), 4);
    // An image that was never initialised has no pixels and answers the same way.
    EXPECT_TRUE(near(CCImage().getColor4B(1, 1), ccc4(0, 0, 0, 0), 0));
}

TEST_F(CCImageTest, CorruptTruncatedAndOversizedInputFailAndLeaveTheImageEmpty)
{
    Bytes png = encodePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, gradientRGB(8, 8), {}, {}});
    Bytes pngCut(png.begin(), png.begin() + png.size() * 2 / 3);
    Bytes pngBadCrc = png;
    // The signature takes 8 bytes and the header chunk 25, so byte 40 belongs to the type field of
    // the next chunk. The stored CRC covers that field and no longer matches.
    pngBadCrc[40] ^= 0xFF;
    Bytes jpeg = encodeJpeg(16, 16, 3, gradientRGB(16, 16));
    Bytes jpegCut(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3);
    // 20 bytes hold just the start marker and the JFIF segment, so the decoder meets the end
    // before learning the image size.
    Bytes jpegHeaderOnly(jpeg.begin(), jpeg.begin() + 20);
    Bytes tiff = encodeTiff(3, 2, 3, 0, gradientRGB(3, 2));
    Bytes tiffCut(tiff.begin(), tiff.begin() + tiff.size() / 2);
    Bytes webp = encodeWebpLossless(4, 1, Bytes(16, 7));
    // Only the last four bytes are missing, so the header is still intact and gives the right size
    // while the data is incomplete.
    Bytes webpCut(webp.begin(), webp.begin() + webp.size() - 4);
    Bytes raw(16, 1);

    struct Case
    {
        const char* name;
        Bytes data;
        EImageFormat format;
        int width, height;
    };
    // The size cases test different limits. 60000 x 60000 keeps both sides below 70000, but its
    // 3.6 billion pixels overflow a signed 32-bit count. For raw input, -2 times -2 is 4, which
    // would match the 16 bytes if only the product were checked.
    const Case cases[] = {
        {"unknown bytes", Bytes(64, 0x42), kFmtUnKnown, 0, 0},
        {"PNG signature only", Bytes(png.begin(), png.begin() + 8), kFmtPng, 0, 0},
        {"PNG truncated", pngCut, kFmtPng, 0, 0},
        {"PNG bad CRC", pngBadCrc, kFmtPng, 0, 0},
        {"PNG header only", pngHeaderOnly(8, 8), kFmtPng, 0, 0},
        {"PNG 70000 wide", pngHeaderOnly(70000, 1), kFmtPng, 0, 0},
        {"PNG over the pixel budget", pngHeaderOnly(60000, 60000), kFmtPng, 0, 0},
        {"JPEG truncated", jpegCut, kFmtJpg, 0, 0},
        {"JPEG header only", jpegHeaderOnly, kFmtJpg, 0, 0},
        {"TIFF truncated", tiffCut, kFmtTiff, 0, 0},
        {"TIFF header only", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}, kFmtTiff, 0, 0},
        {"WebP truncated", webpCut, kFmtWebp, 0, 0},
        {"WebP of PNG bytes", png, kFmtWebp, 0, 0},
        {"raw one byte short", Bytes(15, 1), kFmtRawData, 2, 2},
        {"raw zero size", raw, kFmtRawData, 0, 4},
        {"raw negative size", raw, kFmtRawData, -2, -2},
        {"raw 70000 wide", raw, kFmtRawData, 70000, 1},
    };
    for (const Case& c : cases)
    {
        CCImage image;
        // A valid picture is loaded first, so the checks after the failure prove that the old
        // pixels and size were cleared, not merely that a new object starts empty.
        ASSERT_TRUE(image.initWithImageData(raw.data(), 16, kFmtRawData, 2, 2, 8));
        Bytes data = c.data;
        EXPECT_FALSE(image.initWithImageData(data.data(), static_cast<int>(data.size()), c.format, c.width, c.height))
            << c.name;
        EXPECT_EQ(image.getData(), nullptr) << c.name;
        EXPECT_EQ(image.getWidth(), 0) << c.name;
        EXPECT_EQ(image.getHeight(), 0) << c.name;
    }
    CCImage image;
    // A null pointer with a length, and a valid pointer with length 0, are both refused.
    EXPECT_FALSE(image.initWithImageData(nullptr, 10));
    EXPECT_FALSE(image.initWithImageData(raw.data(), 0));
}

// 8 x 8 is 64 pixels, one more than the budget of 63. The files themselves are complete, so the
// limit is the only reason to refuse them.
TEST_F(CCImageTest, ImagesOverALoweredPixelBudgetAreRefusedByEveryDecoder)
{
    ccDecodeLimits limits = ccDefaultDecodeLimits();
    limits.maxImagePixels = 63;
    // Holds the lowered limits for the rest of this test and must stay in scope until the raw
    // image at the end has been tried.
    lantern::test::ScopedDecodeLimits scoped(limits);
    const Bytes files[] = {
        encodePng({8, 8, PNG_COLOR_TYPE_RGB, 8, false, gradientRGB(8, 8), {}, {}}),
        encodeJpeg(8, 8, 3, gradientRGB(8, 8)),
        encodeTiff(8, 8, 3, 0, gradientRGB(8, 8)),
        encodeWebpLossless(8, 8, Bytes(256, 9)),
    };
    // Paired with files by index, so both lists must keep the same order.
    const EImageFormat formats[] = {kFmtPng, kFmtJpg, kFmtTiff, kFmtWebp};
    for (int i = 0; i < 4; i++)
    {
        CCImage image;
        Bytes data = files[i];
        EXPECT_FALSE(image.initWithImageData(data.data(), static_cast<int>(data.size()), formats[i])) << i;
    }
    // 8 x 8 pixels of 4 bytes make exactly 256, so the length is right and the budget is what
    // stops the raw image.
    Bytes raw(256, 1);
    CCImage image;
    EXPECT_FALSE(image.initWithImageData(raw.data(), 256, kFmtRawData, 8, 8));
}

// The path decides the format: a lower-case .png anywhere in it gives PNG, as a.png.bak shows, and
// other names, including upper.PNG, give JPEG.
TEST_F(CCImageTest, SavesPngOrJpegByPathAndReloads)
{
    TempDir dir;
    Bytes raw;
    for (int i = 0; i < 6; i++)
    {
        // Pixel i has red i * 40 and blue 250 - i * 40. The pixel at (2, 2), counted from 1, is i
        // = 4 and thus (160, 90, 90), and the last one is fully transparent to show whether alpha
        // was stored.
        raw.insert(raw.end(), {static_cast<unsigned char>(i * 40), 90, static_cast<unsigned char>(250 - i * 40),
                               static_cast<unsigned char>(i == 5 ? 0 : 255)});
    }
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(raw.data(), static_cast<int>(raw.size()), kFmtRawData, 3, 2));

    struct Case { const char* file; bool toRGB; bool png; bool alphaKept; };
    const Case cases[] = {
        {"rgba.png", false, true, true},
        {"rgb.png", true, true, false},
        {"a.png.bak", false, true, true},
        {"photo.jpg", false, false, false},
        {"upper.PNG", false, false, false},
    };
    for (const Case& c : cases)
    {
        std::string path = dir.file(c.file);
        ASSERT_TRUE(image.saveToFile(path.c_str(), c.toRGB)) << c.file;
        std::string bytes = lantern::test::readFile(path);
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(bytes.compare(0, 4, "\x89PNG") == 0, c.png) << c.file;
        CCImage reloaded;
        // No format is passed, so the file must be recognised by its content even where the name
        // says otherwise.
        ASSERT_TRUE(reloaded.initWithImageData(&bytes[0], static_cast<int>(bytes.size()))) << c.file;
        EXPECT_EQ(reloaded.getWidth(), 3);
        EXPECT_EQ(reloaded.getHeight(), 2);
        // Loading a PNG with alpha premultiplies it, so this flag also tells whether the alpha
        // channel reached the file.
        EXPECT_EQ(reloaded.isPremultipliedAlpha(), c.alphaKept) << c.file;
        // PNG must return the exact values, while JPEG compression may shift each channel a
        // little.
        int tolerance = c.png ? 0 : 8;
        EXPECT_TRUE(near(reloaded.getColor4B(1, 1), ccc4(0, 90, 250, 255), tolerance)) << c.file;
        EXPECT_TRUE(near(reloaded.getColor4B(2, 2), ccc4(160, 90, 90, 255), tolerance)) << c.file;
        ccColor4B last = reloaded.getColor4B(3, 2);
        // Only alpha is compared for the last pixel, because its colours are lost when alpha 0 is
        // multiplied in on reload.
        EXPECT_EQ(last.a, c.alphaKept ? 0 : 255) << c.file;
    }
    EXPECT_EQ(lantern::test::readFile(dir.file("photo.jpg")).compare(0, 2, "\xFF\xD8"), 0);

    // Saving fails for a directory that does not exist, for a null path and for an image without
    // pixels.
    EXPECT_FALSE(image.saveToFile((dir.path() + "/missing/x.png").c_str()));
    EXPECT_FALSE(image.saveToFile(nullptr));
    CCImage empty;
    EXPECT_FALSE(empty.saveToFile(dir.file("empty.png").c_str()));
}

TEST_F(CCImageTest, ImageFilesAreReadThroughTheFileUtilities)
{
    TempDir dir;
    Bytes png = encodePng({3, 2, PNG_COLOR_TYPE_RGB, 8, false, gradientRGB(3, 2), {}, {}});
    std::string path = dir.write("tile.png", std::string(png.begin(), png.end()));
    CCImage image;
    ASSERT_TRUE(image.initWithImageFile(path.c_str()));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_TRUE(near(image.getColor4B(3, 2), ccc4(40, 20, 128, 255), 0));
    CCImage threaded;
    // The thread-safe entry point must decode the same file; here it is called on the test's own
    // thread with the format left open.
    ASSERT_TRUE(threaded.initWithImageFileThreadSafe(path.c_str(), kFmtUnKnown));
    EXPECT_EQ(threaded.getHeight(), 2);

    lantern::test::StdoutCapture cap;
    EXPECT_FALSE(image.initWithImageFile(dir.file("missing.png").c_str()));
    // The image held the 3 x 2 tile before, so a missing file must also discard what was loaded
    // earlier.
    EXPECT_EQ(image.getData(), nullptr);
    // An existing file with no bytes is a failure as well, not an empty image.
    EXPECT_FALSE(image.initWithImageFileThreadSafe(dir.write("empty.png", "").c_str()));
    // Loading by path used the shared file utilities, so that instance is dropped and later tests
    // start with a new one.
    CCFileUtils::purgeFileUtils();
}
