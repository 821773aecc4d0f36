#include "platform/linux/HostImageBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lantern::host;

// Every colour byte against every alpha: (c * a + 127) / 255 rounded down, alpha kept, and an
// opaque pixel left as it is.
TEST(HostImageBufferTest, PremultiplyMatchesRoundedProductForEveryByteAndAlpha)
{
    std::vector<unsigned char> pixels;
    for (int a = 0; a < 256; a++)
    {
        for (int c = 0; c < 256; c++)
        {
            pixels.insert(pixels.end(), {static_cast<unsigned char>(c), static_cast<unsigned char>(255 - c),
                                         static_cast<unsigned char>(c * 7), static_cast<unsigned char>(a)});
        }
    }
    const std::vector<unsigned char> source = pixels;
    premultiplyRGBA(pixels.data(), pixels.size() / 4);
    int wrong = 0;
    for (size_t i = 0; i < source.size(); i += 4)
    {
        const unsigned a = source[i + 3];
        for (size_t k = 0; k < 3; k++)
        {
            wrong += pixels[i + k] != (source[i + k] * a + 127) / 255;
        }
        wrong += pixels[i + 3] != a;
    }
    EXPECT_EQ(0, wrong);
}

// Counts that leave a part of a four-pixel group: every pixel of the count premultiplied, the
// pixel after it untouched.
TEST(HostImageBufferTest, PremultiplyCoversEveryCountAndStopsAtIt)
{
    for (size_t count = 0; count <= 9; count++)
    {
        std::vector<unsigned char> pixels;
        for (size_t i = 0; i <= count; i++)
        {
            pixels.insert(pixels.end(), {200, 100, 50, 128});
        }
        premultiplyRGBA(pixels.data(), count);
        for (size_t i = 0; i < count; i++)
        {
            EXPECT_EQ((std::vector<unsigned char>{100, 50, 25, 128}),
                      std::vector<unsigned char>(pixels.begin() + i * 4, pixels.begin() + i * 4 + 4))
                << "count " << count << ", pixel " << i;
        }
        EXPECT_EQ((std::vector<unsigned char>{200, 100, 50, 128}),
                  std::vector<unsigned char>(pixels.end() - 4, pixels.end()))
            << "count " << count;
    }
}
