// TGA images from bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/image_support/TGAlib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    lantern::tImageTGA* tga = lantern::tgaLoadBuffer(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    if (tga && tga->status == lantern::TGA_OK)
    {
        volatile unsigned sum = 0;
        // Widening width first makes the product a size_t: 2 x 3 pixels at 24 bits give 18 bytes.
        size_t n = static_cast<size_t>(tga->width) * tga->height * (tga->pixelDepth / 8);
        for (size_t i = 0; i < n; i++)
        {
            sum += tga->imageData[i];
        }
    }
    // Stands outside the check so that an image with a status other than TGA_OK is released too.
    lantern::tgaDestroy(tga);
    return 0;
}
