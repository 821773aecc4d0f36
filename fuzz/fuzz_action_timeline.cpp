// Timeline node files from bytes: the node tree through the node reader, the action through
// the action timeline cache, then a few steps of the action on the tree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/ActionTimeline/CCActionTimeline.h"
#include "extensions/Studio/ActionTimeline/CCActionTimelineCache.h"
#include "extensions/Studio/ActionTimeline/CCNodeReader.h"
#include "fuzz/FuzzScratchFile.h"
#include "platform/linux/gl/HeadlessGLSurface.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    // Sprites and widgets make textures, which need a current context.
    lantern::HeadlessGLSurface::create(16, 16);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace studio::timeline;
    static const std::string path = fuzz::scratchPath("fuzz_action_timeline", ".json");
    if (!fuzz::writeScratchFile(path, data, size))
        return 0;

    lantern::CCNode* root = NodeReader::getInstance()->createNode(path);
    ActionTimelineCache* cache = ActionTimelineCache::getInstance();
    ActionTimeline* action = cache->createAction(path);
    if (root != nullptr)
    {
        action->startWithTarget(root);
        action->gotoFrameAndPause(action->getDuration() / 2);
        action->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 8; i++)
            action->step(0.25f);
        action->gotoFrameAndPause(-1);
    }
    cache->removeAction(path);
    lantern::CCPoolManager::sharedPoolManager()->pop();
    std::remove(path.c_str());
    return 0;
}
