#include <gtest/gtest.h>

#include <vector>

#include "platform/linux/HostJpegCodec.h"

using lantern::host::HostImageBuffer;
using lantern::host::HostJpegCodec;

namespace {

std::vector<unsigned char> encodedStripes(unsigned width, unsigned height)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
    {
        rgb[i] = static_cast<unsigned char>((i / 3 / 8) % 2 ? 230 : 20);
    }
    std::vector<unsigned char> jpeg;
    EXPECT_TRUE(HostJpegCodec::encode(rgb.data(), width, height, 90, &jpeg));
    return jpeg;
}

// Rewrites the frame header's height and width (SOF0: FF C0, length, precision, H, W).
void claimSize(std::vector<unsigned char>* jpeg, unsigned width, unsigned height)
{
    for (size_t i = 2; i + 9 < jpeg->size(); ++i)
    {
        if ((*jpeg)[i] == 0xFF && (*jpeg)[i + 1] == 0xC0)
        {
            (*jpeg)[i + 5] = static_cast<unsigned char>(height >> 8);
            (*jpeg)[i + 6] = static_cast<unsigned char>(height);
            (*jpeg)[i + 7] = static_cast<unsigned char>(width >> 8);
            (*jpeg)[i + 8] = static_cast<unsigned char>(width);
            return;
        }
    }
    ADD_FAILURE() << "no baseline frame header";
}

}  // namespace

TEST(HostJpegCodec, StreamsThatEndBeforeTheFrameIsWholeAreRefused)
{
    std::vector<unsigned char> whole = encodedStripes(493, 58);
    {
        HostImageBuffer image;
        ASSERT_TRUE(HostJpegCodec::decode(whole.data(), whole.size(), &image));
        EXPECT_EQ(image.width, 493u);
        EXPECT_EQ(image.height, 58u);
    }
    // The header claims far more than the scan holds: the end marker comes early.
    std::vector<unsigned char> claimed = whole;
    claimSize(&claimed, 2000, 2000);
    {
        HostImageBuffer image;
        EXPECT_FALSE(HostJpegCodec::decode(claimed.data(), claimed.size(), &image));
        EXPECT_EQ(image.pixels, nullptr);
    }
    // Cut in half: the data runs out without an end marker.
    {
        HostImageBuffer image;
        EXPECT_FALSE(HostJpegCodec::decode(whole.data(), whole.size() / 2, &image));
    }
}
