// Inflating with and without a size hint, and decoding a PNG and a JPEG from memory.
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdlib>
#include <vector>

#include "platform/CCImage.h"
#include "platform/linux/HostJpegCodec.h"
#include "platform/linux/HostPngCodec.h"
#include "support/zip_support/ZipUtils.h"

using namespace lantern;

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
    uLongf packedSize = compressBound(size);
    std::vector<unsigned char> packed(packedSize);
    compress(packed.data(), &packedSize, plain.data(), size);
    const unsigned int hint = state.range(1) ? static_cast<unsigned int>(size) : 16 * 1024;
    for (auto _ : state)
    {
        unsigned char* out = nullptr;
        benchmark::DoNotOptimize(
            ZipUtils::ccInflateMemoryWithHint(packed.data(), static_cast<unsigned>(packedSize), &out, hint));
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
        CCImage image;
        benchmark::DoNotOptimize(image.initWithImageData(file.data(), static_cast<int>(file.size())));
    }
    state.SetLabel(state.range(0) == 0 ? "png 512x512 rgba" : "jpeg 512x512");
}
BENCHMARK(BM_DecodeImage)->Arg(0)->Arg(1);
