// Bitmap-font descriptions (.fnt text) from bytes. The parser reads files, so each input is
// written to one file in memory-backed storage first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCBMFontConfiguration.h"

namespace {

std::string inputPath()
{
    // Built once per process; the process id keeps fuzzers running side by side out of each
    // other's file.
    static const std::string path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/lantern-fuzz-bmfont-" + std::to_string(getpid()) + ".fnt";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = inputPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
    {
        return 0;
    }
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    lantern::CCBMFontConfiguration* config = lantern::CCBMFontConfiguration::create(path.c_str());
    if (config)
    {
        // Volatile, so that the compiler cannot drop the lookups below as unused work.
        volatile int sum = config->m_nCommonHeight;
        // Each listed character is looked up and, if it has a definition, kerned against itself.
        for (unsigned int c : *config->getCharacterSet())
        {
            if (const lantern::ccBMFontDef* def = config->fontDefFor(c))
            {
                sum += def->xAdvance + config->kerningAmountFor(c, c);
            }
        }
    }
    // Drains the autorelease pool after each input, so that objects left in it do not pile up over
    // a long run.
    lantern::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
