// Inflating zlib and gzip data and CCZ buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/ccDecodeLimits.h"
#include "support/zip_support/ZipUtils.h"

// Each input runs through both inflate paths, and each path's output buffer is freed here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initialiser runs on the first input only, so the limit stays for later ones.
    static bool limited = [] {
        lantern::ccDecodeLimits limits = lantern::ccDefaultDecodeLimits();
        limits.maxInflatedBytes = 16 * 1024 * 1024;
        lantern::ccSetDecodeLimits(limits);
        return true;
    }();
    (void)limited;

    std::vector<unsigned char> bytes(data, data + size);
    unsigned char* out = nullptr;
    // The first byte picks the hint and stays in the data: 0 gives 16, 3 gives 64, 255 gives 4096.
    unsigned int hint = size > 0 ? (data[0] + 1) * 16u : 16u;
    lantern::ZipUtils::ccInflateMemoryWithHint(bytes.data(), static_cast<unsigned>(bytes.size()), &out, hint);
    free(out);
    // Keeps the second free() off the first buffer if the CCZ call leaves out unset.
    out = nullptr;
    lantern::ZipUtils::ccInflateCCZBuffer(bytes.data(), static_cast<long>(bytes.size()), &out);
    free(out);
    return 0;
}
