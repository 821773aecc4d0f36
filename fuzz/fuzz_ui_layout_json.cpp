// UI layout files in the json form from bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "fuzz/FuzzScratchFile.h"
#include "platform/linux/gl/HeadlessGLSurface.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    // Layouts that clip make draw nodes, which need a current context.
    lantern::HeadlessGLSurface::create(16, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lantern;
    using namespace lantern::extension;
    static const std::string path = fuzz::scratchPath("fuzz_ui_layout_json", ".json");
    if (!fuzz::writeScratchFile(path, data, size))
        return 0;
    GUIReader::shareReader()->widgetFromJsonFile(path.c_str());
    CCPoolManager::sharedPoolManager()->pop();
    std::remove(path.c_str());
    return 0;
}
