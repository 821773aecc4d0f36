// Inflating with and without a size hint, and decoding a PNG and a JPEG from memory; the PNG
// decode beside a bare libpng read of the same file, and the alpha premultiplication alone.
#include <benchmark/benchmark.h>

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/CCImage.h"
#include "platform/linux/HostImageBuffer.h"
#include "platform/linux/HostJpegCodec.h"
#include "platform/linux/HostPngCodec.h"
#include "support/zip_support/ZipUtils.h"

using namespace lantern;

// Fills one byte in four with (i / 4) % 37 and leaves the rest zero, so byte 8 holds 2 and the
// pattern starts again at byte 148. Such repetitive data deflates to far less than its size.
static std::vector<unsigned char> tileData(size_t n)
{
    std::vector<unsigned char> b(n);
    for (size_t i = 0; i < n; i++)
    {
        b[i] = static_cast<unsigned char>((i % 4) == 0 ? (i / 4) % 37 : 0);
    }
    return b;
}

static void BM_InflateWithHint(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    std::vector<unsigned char> plain = tileData(size);
    // packedSize goes into compress as the capacity of the buffer and comes out as the length
    // really written. The vector keeps its worst-case size, so the inflate call must take
    // packedSize and not packed.size().
    uLongf packedSize = compressBound(size);
    std::vector<unsigned char> packed(packedSize);
    compress(packed.data(), &packedSize, plain.data(), size);
    // The second argument picks the hint: 1 gives the exact inflated size, here 1 MiB, and 0 gives
    // 16 KiB, far below it.
    const unsigned int hint = state.range(1) ? static_cast<unsigned int>(size) : 16 * 1024;
    for (auto _ : state)
    {
        unsigned char* out = nullptr;
        benchmark::DoNotOptimize(
            ZipUtils::ccInflateMemoryWithHint(packed.data(), static_cast<unsigned>(packedSize), &out, hint));
        // The output buffer comes from the inflate call and is released within the timed loop, so
        // its allocation and release are part of the result.
        free(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_InflateWithHint)->Args({1 << 20, 0})->Args({1 << 20, 1});

static void BM_DecodeImage(benchmark::State& state)
{
    const unsigned side = 512;
    std::vector<unsigned char> rgba(side * side * 4), rgb(side * side * 3);
    for (size_t i = 0; i < rgba.size(); i++)
    {
        // The cast keeps the low 8 bits, so values wrap: i = 4 gives 17, and i = 58 gives 256,
        // stored as 0.
        rgba[i] = static_cast<unsigned char>(i * 31 / 7);
    }
    for (size_t i = 0; i < side * side; i++)
    {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    std::vector<unsigned char> file;
    if (state.range(0) == 0)
    {
        host::HostPngCodec::encode(rgba.data(), side, side, true, &file);
    }
    else
    {
        host::HostJpegCodec::encode(rgb.data(), side, side, 90, &file);
    }
    for (auto _ : state)
    {
        // A new image each time makes its construction and destruction part of the measured
        // decode, while the encoding above stays outside.
        CCImage image;
        benchmark::DoNotOptimize(image.initWithImageData(file.data(), static_cast<int>(file.size())));
    }
    state.SetLabel(state.range(0) == 0 ? "png 512x512 rgba" : "jpeg 512x512");
}
BENCHMARK(BM_DecodeImage)->Arg(0)->Arg(1);

namespace {

/** A 512x512 RGBA test image with every alpha value, and its PNG file. */
std::vector<unsigned char> testRgba(unsigned side)
{
    std::vector<unsigned char> rgba(side * side * 4);
    for (size_t i = 0; i < rgba.size(); i++)
    {
        rgba[i] = static_cast<unsigned char>(i * 31 / 7);
    }
    return rgba;
}

struct PngReader
{
    const unsigned char* data;
    size_t size;
    size_t pos;
};

void readPng(png_structp png, png_bytep out, png_size_t n)
{
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap. png_error does not return; it jumps
    // to the setjmp in bareDecode, and the copy below is not reached.
    if (r->size - r->pos < n)
    {
        png_error(png, "short");
    }
    memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

/** Reads an 8-bit RGBA PNG with libpng alone, into rows of one buffer. */
bool bareDecode(const std::vector<unsigned char>& file, std::vector<unsigned char>* pixels)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Built before setjmp, so that it is still a live object when an error jumps back and the
    // function returns.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    PngReader reader = {file.data(), file.size(), 0};
    png_set_read_fn(png, &reader, readPng);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // No transformations are requested, so four bytes per pixel holds only for 8-bit RGBA input.
    // The resize must precede the row pointers below, which it could invalidate.
    pixels->resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; y++)
    {
        rows[y] = pixels->data() + static_cast<size_t>(y) * w * 4;
    }
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

static void BM_DecodePngBareLibpng(benchmark::State& state)
{
    // pixels outlives the iterations, so after the first decode the resize in bareDecode finds the
    // size already right and allocates nothing.
    std::vector<unsigned char> rgba = testRgba(512), file, pixels;
    host::HostPngCodec::encode(rgba.data(), 512, 512, true, &file);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bareDecode(file, &pixels));
        benchmark::ClobberMemory();
    }
    state.SetLabel("png 512x512 rgba, libpng alone");
}
BENCHMARK(BM_DecodePngBareLibpng);

static void BM_PremultiplyRGBA(benchmark::State& state)
{
    const std::vector<unsigned char> source = testRgba(512);
    std::vector<unsigned char> pixels = source;
    for (auto _ : state)
    {
        // The premultiplication works in place, so each pass needs the original pixels again; the
        // copy is kept out of the timing.
        state.PauseTiming();
        pixels = source;
        state.ResumeTiming();
        // The second argument counts pixels, not bytes: 1,048,576 / 4 = 262,144.
        host::premultiplyRGBA(pixels.data(), pixels.size() / 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_PremultiplyRGBA);
