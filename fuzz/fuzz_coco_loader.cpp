// Binary editor files (".csb") from bytes: the bind, then every name, value and type of the tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "extensions/Studio/Json/CocoLoader.h"

namespace {

using namespace lantern::extension;

size_t walk(CocoLoader& loader, stExpCocoNode* node)
{
    size_t sum = std::strlen(node->GetName(&loader)) + std::strlen(node->GetValue(&loader))
                 + static_cast<size_t>(node->GetType(&loader));
    stExpCocoNode* children = node->GetChildArray(&loader);
    for (int i = 0; i < node->GetChildNum(); ++i)
        sum += walk(loader, children + i);
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact, writable copy, so that a read or write past the end is caught.
    char* image = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
    if (size != 0)
        std::memcpy(image, data, size);
    {
        CocoLoader loader;
        if (loader.ReadCocoBinBuff(image, size))
        {
            volatile size_t sum = walk(loader, loader.GetRootCocoNode());
            (void)sum;
        }
    }
    std::free(image);
    return 0;
}
