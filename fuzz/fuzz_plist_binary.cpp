// Binary property lists from bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/PlistBinaryReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input, so that a read past the end is caught.
    std::vector<unsigned char> bytes(data, data + size);
    lantern::host::PlistValue root;
    std::string error;
    lantern::host::PlistBinaryReader::read(bytes.data(), bytes.size(), root, error);
    return 0;
}
