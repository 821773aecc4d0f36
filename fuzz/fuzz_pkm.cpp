// ETC1 PKM headers from bytes; no GL upload.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "textures/CCTextureETC.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned long blocks = 0;
    if (lantern::CCTextureETC::readPKMHeader(bytes.empty() ? nullptr : bytes.data(), bytes.size(), &width,
                                             &height, &blocks))
    {
        // The blocks the header promises must lie inside the input.
        volatile unsigned char last = bytes[16 + blocks - 1];
        (void)last;
    }
    return 0;
}
