// PVR texture headers and level tables (versions 2 and 3) from bytes; no GL upload.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "textures/CCTexturePVR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The unpack calls take an unsigned int, so the casts below would cut a longer size.
    if (size > 0xFFFFFFFFu)
    {
        return 0;
    }
    std::vector<unsigned char> bytes(data, data + size);
    for (int version = 2; version <= 3; ++version)
    {
        // A new object for each version keeps what the version 2 pass stored out of the version 3
        // pass.
        lantern::CCTexturePVR* pvr = new lantern::CCTexturePVR();
        unsigned char* p = bytes.empty() ? nullptr : bytes.data();
        // Empty input leaves p null and skips the unpacking.
        if (p)
        {
            if (version == 2)
            {
                pvr->unpackPVRv2Data(p, static_cast<unsigned int>(bytes.size()));
            }
            else
            {
                pvr->unpackPVRv3Data(p, static_cast<unsigned int>(bytes.size()));
            }
        }
        pvr->release();
    }
    return 0;
}
