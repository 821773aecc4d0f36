// A zip archive held in memory: list every entry and read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCZipFile.h"
#include "support/ccDecodeLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Set on the first input only; the entry limit of 16 MiB then holds for the run.
    static bool limited = [] {
        lantern::ccDecodeLimits limits = lantern::ccDefaultDecodeLimits();
        limits.maxZipEntryBytes = 16 * 1024 * 1024;
        lantern::ccSetDecodeLimits(limits);
        return true;
    }();
    (void)limited;

    std::vector<unsigned char> bytes(data, data + size);
    lantern::CCZipFile* zip = lantern::CCZipFile::createWithBuffer(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    if (zip)
    {
        int entries = 0;
        // An empty name ends the listing, and the count caps it: of 100 entries, the first 64 are
        // read.
        for (std::string name = zip->getFirstFilename(); !name.empty() && entries < 64; name = zip->getNextFilename())
        {
            unsigned long length = 0;
            unsigned char* entry = zip->getFileData(name.c_str(), &length);
            // The caller owns the entry's array; delete[] accepts null, so a failed read needs no
            // check.
            delete[] entry;
            entries++;
        }
    }
    // bytes is still alive here, so an archive object freed with the pool does not outlive its
    // buffer.
    lantern::CCPoolManager::purgePoolManager();
    return 0;
}
