// UI layout files in the binary form from bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Action/ActionManager.h"
#include "extensions/Studio/Action/ActionObject.h"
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
    static const std::string path = fuzz::scratchPath("fuzz_ui_layout_binary", ".csb");
    if (!fuzz::writeScratchFile(path, data, size))
        return 0;
    GUIReader::shareReader()->widgetFromBinaryFile(path.c_str());
    // The layout's animation (the seeds name it "Animation0"): play it, scrub it, drop it.
    static const std::string base = path.substr(path.rfind('/') + 1);
    if (ActionObject* action = ActionManager::shareManager()->playActionByName(base.c_str(), "Animation0"))
    {
        action->updateToFrameByTime(1.5f);
        action->stop();
    }
    ActionManager::shareManager()->releaseActions();
    CCPoolManager::sharedPoolManager()->pop();
    std::remove(path.c_str());
    return 0;
}
