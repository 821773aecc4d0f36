// XML through the SAX parser, with a delegator that reads everything it is given.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/CCSAXParser.h"

namespace {

// Adds up string lengths and text bytes in total, so that each string is read up to its
// terminator.
class Reader : public lantern::CCSAXDelegator
{
public:
    size_t total = 0;
    void startElement(void*, const char* name, const char** atts) override
    {
        total += strlen(name);
        // atts holds name and value pairs closed by a null: x="1" y="22" adds 2 and then 3.
        for (const char** a = atts; *a; a += 2)
        {
            total += strlen(a[0]) + strlen(a[1]);
        }
    }
    void endElement(void*, const char* name) override { total += strlen(name); }
    void textHandler(void*, const char* s, int len) override
    {
        // Text is bounded by len, so no terminator is needed.
        for (int i = 0; i < len; i++)
        {
            total += static_cast<unsigned char>(s[i]);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    // Declared before the parser, so it is destroyed after it.
    Reader reader;
    lantern::CCSAXParser parser;
    parser.setDelegator(&reader);
    parser.parse(bytes.empty() ? "" : bytes.data(), static_cast<unsigned>(bytes.size()));
    return 0;
}
