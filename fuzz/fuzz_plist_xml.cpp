// XML property lists from bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/linux/PlistXmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lantern::host::PlistValue root;
    std::string error;
    lantern::host::PlistXmlReader::read(reinterpret_cast<const char*>(data), size, root, error);
    return 0;
}
