/*
 * Checks the TGA loader on files built in memory: pixel order, row order, run-length packets,
 * rejected headers and data that ends early. Each case joins an 18-byte header to its pixel data
 * with operator+, and Loaded decodes the result and destroys the image when it leaves scope. Bad
 * content still yields an image object whose status names the failure, while having no bytes at
 * all yields null, so the tests check the pointer before the status, and the status before the
 * pixels. The last test takes the same path from files on disk.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScopedDecodeLimits.h"
#include "platform/CCFileUtils.h"
#include "support/TestHelpers.h"
#include "support/image_support/TGAlib.h"

using namespace lantern;
using lantern::test::StdoutCapture;

namespace {

typedef std::vector<unsigned char> Bytes;

// Fills in only the fields the tests vary and leaves the others zero. Width and height are stored
// low byte first, so a width of 0x8000 becomes the bytes 00 and 80.
Bytes header(unsigned char type, int width, int height, unsigned char depth, unsigned char descriptor = 0,
             unsigned char idLength = 0)
{
    Bytes h(18, 0);
    h[0] = idLength;
    h[2] = type;
    h[12] = static_cast<unsigned char>(width & 0xFF);
    h[13] = static_cast<unsigned char>((width >> 8) & 0xFF);
    h[14] = static_cast<unsigned char>(height & 0xFF);
    h[15] = static_cast<unsigned char>((height >> 8) & 0xFF);
    h[16] = depth;
    h[17] = descriptor;
    return h;
}

// The left side is taken by value and extended, so shared data such as kRows24 is never changed.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Owns the decoded image. The destructor also runs when a fatal assertion leaves the test early,
// and then may pass null to tgaDestroy.
struct Loaded
{
    tImageTGA* tga;
    explicit Loaded(Bytes bytes) : tga(tgaLoadBuffer(bytes.empty() ? nullptr : bytes.data(), bytes.size())) {}
    ~Loaded() { tgaDestroy(tga); }
    // Needs a non-null image that decoded successfully, as it reads the full size from imageData:
    // a 2 by 2 image of 24 bits gives 2 * 2 * 3 = 12 bytes.
    Bytes pixels() const
    {
        size_t n = static_cast<size_t>(tga->width) * tga->height * (tga->pixelDepth / 8);
        return Bytes(tga->imageData, tga->imageData + n);
    }
};

// Two rows of two B, G, R pixels: the file's first row is 1, 2 and its second 3, 4.
const Bytes kRows24 = {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33};

}  // namespace

TEST(TGAlibTest, ValidFilesDecodeToTheExpectedPixels)
{
    struct Case { const char* name; Bytes file; int width; int height; Bytes pixels; };
    // Files hold blue, green, red and the result holds red, green, blue, so 10, 20, 30 becomes 30,
    // 20, 10; a fourth byte stays in place. Descriptor 0x20 marks a file whose first row is the
    // top one, and its rows are swapped. In a packet's first byte the high bit means a run and the
    // low seven bits are the pixel count less one: 0x81 repeats one pixel twice, 0x01 is followed
    // by two separate pixels.
    const Case cases[] = {
        {"24-bit bottom-up", header(2, 2, 2, 24) + kRows24, 2, 2,
         {30, 20, 10, 31, 21, 11, 32, 22, 12, 33, 23, 13}},
        {"24-bit top-down is flipped", header(2, 2, 2, 24, 0x20) + kRows24, 2, 2,
         {32, 22, 12, 33, 23, 13, 30, 20, 10, 31, 21, 11}},
        {"32-bit", header(2, 1, 1, 32) + Bytes{1, 2, 3, 4}, 1, 1, {3, 2, 1, 4}},
        {"8-bit grey copied as is", header(3, 3, 1, 8) + Bytes{1, 2, 3}, 3, 1, {1, 2, 3}},
        {"16-bit copied as is", header(2, 1, 1, 16) + Bytes{0x34, 0x12}, 1, 1, {0x34, 0x12}},
        {"ID field skipped", header(2, 1, 1, 24, 0, 3) + Bytes{'i', 'd', '!'} + Bytes{1, 2, 3}, 1, 1, {3, 2, 1}},
        {"run of two", header(10, 2, 1, 24) + Bytes{0x81, 5, 6, 7}, 2, 1, {7, 6, 5, 7, 6, 5}},
        {"raw packet then run", header(10, 3, 1, 24) + Bytes{0x00, 1, 2, 3, 0x81, 4, 5, 6}, 3, 1,
         {3, 2, 1, 6, 5, 4, 6, 5, 4}},
        {"raw packet of two", header(10, 2, 1, 32) + Bytes{0x01, 1, 2, 3, 4, 5, 6, 7, 8}, 2, 1,
         {3, 2, 1, 4, 7, 6, 5, 8}},
    };
    for (const Case& c : cases)
    {
        Loaded l(c.file);
        ASSERT_NE(l.tga, nullptr) << c.name;
        EXPECT_EQ(l.tga->status, TGA_OK) << c.name;
        EXPECT_EQ(l.tga->width, c.width) << c.name;
        EXPECT_EQ(l.tga->height, c.height) << c.name;
        // Zero for the top-down file too, since its rows have already been turned round.
        EXPECT_EQ(l.tga->flipped, 0) << c.name;
        EXPECT_EQ(l.pixels(), c.pixels) << c.name;
    }
}

TEST(TGAlibTest, BadFilesGetTheirStatus)
{
    Bytes header17 = header(2, 1, 1, 24);
    // One byte short of a complete header.
    header17.resize(17);
    Bytes short24 = header(2, 2, 2, 24) + kRows24;
    // The header promises 12 bytes of pixels and 11 are left.
    short24.pop_back();
    ccDecodeLimits small = ccDefaultDecodeLimits();
    // With this limit an 11 by 10 image, 110 pixels, is refused although its data is complete. The
    // other cases stay below the limit or fail for their own reason.
    small.maxImagePixels = 100;
    lantern::test::ScopedDecodeLimits limits(small);

    struct Case { const char* name; Bytes file; int status; };
    // As signed 16-bit numbers, 0x8000 is -32768 and 0xFFFF is -1, hence the negative sizes. The
    // long ID field claims 200 bytes where only 3 follow the header.
    const Case cases[] = {
        {"17 bytes", header17, TGA_ERROR_MEMORY},
        {"2 bytes", Bytes{0, 0}, TGA_ERROR_MEMORY},
        {"colour-mapped", header(1, 1, 1, 8) + Bytes{0}, TGA_ERROR_INDEXED_COLOR},
        {"type 9", header(9, 1, 1, 8) + Bytes{0}, TGA_ERROR_COMPRESSED_FILE},
        {"depth 40 RLE", header(10, 2, 1, 40) + Bytes(20, 0xFF), TGA_ERROR_COMPRESSED_FILE},
        {"depth 12", header(2, 2, 1, 12) + Bytes(8, 0), TGA_ERROR_COMPRESSED_FILE},
        {"depth 0", header(2, 2, 1, 0), TGA_ERROR_COMPRESSED_FILE},
        {"negative width", header(2, 0x8000, 1, 24) + Bytes(3, 0), TGA_ERROR_MEMORY},
        {"negative height", header(2, 1, 0xFFFF, 24) + Bytes(3, 0), TGA_ERROR_MEMORY},
        {"zero width", header(2, 0, 4, 24), TGA_ERROR_MEMORY},
        {"over the pixel budget", header(2, 11, 10, 8) + Bytes(110, 0), TGA_ERROR_MEMORY},
        {"one byte short", short24, TGA_ERROR_READING_FILE},
        {"ID field longer than the file", header(2, 1, 1, 24, 0, 200) + Bytes(3, 0), TGA_ERROR_READING_FILE},
    };
    for (const Case& c : cases)
    {
        Loaded l(c.file);
        ASSERT_NE(l.tga, nullptr) << c.name;
        EXPECT_EQ(l.tga->status, c.status) << c.name;
    }
    // Without any input there is no object to carry a status, unlike the two-byte file above.
    EXPECT_EQ(tgaLoadBuffer(nullptr, 0), nullptr);
    tgaDestroy(nullptr);
}

TEST(TGAlibTest, RunLengthDataThatEndsEarlyLeavesZeroedPixels)
{
    struct Case { const char* name; Bytes file; Bytes pixels; };
    // 0x02 announces three separate pixels, but four bytes follow: the first pixel is kept and the
    // lone fourth byte is dropped. 0x80 is a run of just one pixel, so two of the three stay zero.
    const Case cases[] = {
        {"no packets", header(10, 2, 1, 24), {0, 0, 0, 0, 0, 0}},
        {"raw packet cut", header(10, 3, 1, 24) + Bytes{0x02, 1, 2, 3, 4}, {3, 2, 1, 0, 0, 0, 0, 0, 0}},
        {"run too short", header(10, 3, 1, 24) + Bytes{0x80, 1, 2, 3}, {3, 2, 1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // Has to exist before the load, because the message is printed while decoding.
        StdoutCapture cap;
        Loaded l(c.file);
        ASSERT_NE(l.tga, nullptr) << c.name;
        EXPECT_EQ(l.tga->status, TGA_OK) << c.name;
        EXPECT_EQ(l.pixels(), c.pixels) << c.name;
        // Comparing the whole output also shows that the message comes once per file, not once per
        // missing pixel.
        EXPECT_EQ(cap.lines(), std::vector<std::string>{
                                   "Lantern: TGA run-length data ends early; the remaining pixels are zero"})
            << c.name;
    }
}

TEST(TGAlibTest, FilesAreReadThroughTheFileUtilities)
{
    lantern::test::TempDir dir;
    Bytes file = header(2, 2, 2, 24) + kRows24;
    std::string path = dir.write("map.tga", std::string(file.begin(), file.end()));
    tImageTGA* tga = tgaLoad(path.c_str());
    ASSERT_NE(tga, nullptr);
    EXPECT_EQ(tga->status, TGA_OK);
    // The red byte of the first pixel, stored third in the file.
    EXPECT_EQ(tga->imageData[0], 30);
    tgaDestroy(tga);
    StdoutCapture cap;
    // A missing file and an empty one both give null, not an object with an error status.
    EXPECT_EQ(tgaLoad(dir.file("missing.tga").c_str()), nullptr);
    EXPECT_EQ(tgaLoad(dir.write("empty.tga", "").c_str()), nullptr);
    CCFileUtils::purgeFileUtils();
}
