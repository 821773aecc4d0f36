// Image decoding from bytes: the first byte picks the format, the rest is the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/CCImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    static const lantern::EImageFormat kFormats[] = {lantern::kFmtUnKnown, lantern::kFmtWebp, lantern::kFmtRawData};
    lantern::EImageFormat format = kFormats[data[0] % 3];
    std::vector<unsigned char> bytes(data + 1, data + size);
    lantern::CCImage* image = new lantern::CCImage();
    int width = size > 2 ? data[1] % 32 : 0;
    int height = size > 3 ? data[2] % 32 : 0;
    if (image->initWithImageData(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()), format, width,
                                 height))
    {
        // Touch every pixel so that short buffers show up.
        volatile unsigned sum = 0;
        const unsigned char* p = image->getData();
        for (size_t i = 0, n = static_cast<size_t>(image->getWidth()) * image->getHeight() * 4; i < n; i++)
        {
            sum += p[i];
        }
        lantern::ccColor4B c = image->getColor4B(image->getWidth(), image->getHeight());
        sum += c.a;
    }
    image->release();
    return 0;
}
