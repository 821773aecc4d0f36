// XML property lists from bytes; what reads is written again and must read back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/linux/PlistXmlReader.h"
#include "platform/linux/PlistXmlWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    lantern::host::PlistValue root;
    std::string error;
    if (!lantern::host::PlistXmlReader::read(size ? bytes.data() : nullptr, size, root, error))
    {
        return 0;
    }
    const std::string xml = lantern::host::PlistXmlWriter::toXml(root);
    lantern::host::PlistValue again;
    // Compared as text: a NaN real is not equal to itself.
    if (!lantern::host::PlistXmlWriter::isXmlText(xml)
        || !lantern::host::PlistXmlReader::read(xml.data(), xml.size(), again, error)
        || lantern::host::PlistXmlWriter::toXml(again) != xml)
    {
        std::abort();
    }
    return 0;
}
