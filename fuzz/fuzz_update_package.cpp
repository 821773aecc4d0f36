// An update package as a server sends it: the bytes are the downloaded zip, unpacked through the
// staging folder into a scratch storage folder, which is emptied after every input.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratchFile.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/AssetsManager/AssetsManager.h"
#include "support/ccDecodeLimits.h"

namespace {

std::string g_storage;
lantern::extension::AssetsManager* g_manager = nullptr;

int removeOne(const char* path, const struct stat*, int, struct FTW* ftw)
{
    if (ftw->level > 0)
        std::remove(path);
    return 0;
}

void emptyStorage()
{
    nftw(g_storage.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS);
}

void removeStorage()
{
    emptyStorage();
    rmdir(g_storage.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    lantern::ccDecodeLimits limits = lantern::ccDefaultDecodeLimits();
    limits.maxZipEntryBytes = 16 * 1024 * 1024;
    lantern::ccSetDecodeLimits(limits);
    g_storage = fuzz::scratchPath("fuzz_update_package", "/");
    mkdir(g_storage.c_str(), 0700);
    g_manager = new lantern::extension::AssetsManager(nullptr, nullptr, g_storage.c_str());
    atexit(removeStorage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string package = g_storage + lantern::extension::AssetsManager::kTempPackageName;
    if (fuzz::writeScratchFile(package, data, size))
        g_manager->uncompress();
    emptyStorage();
    lantern::CCPoolManager::purgePoolManager();
    return 0;
}
