// Scene files from bytes: the first byte picks the form (even: JSON, odd: binary), the rest is
// the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "cocoa/CCAutoreleasePool.h"
#include "extensions/Studio/Reader/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lantern;
    using namespace lantern::extension;
    if (size == 0)
        return 0;
    static const std::string base = "/tmp/fuzz_scene_reader." + std::to_string(getpid());
    const std::string path = base + ((data[0] & 1) ? ".csb" : ".json");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    static SceneReader* reader = new SceneReader();
    CCNode* root = reader->createNodeWithSceneFile(path.c_str(), (data[0] & 2) ? ATTACH_RENDER_NODE : ATTACH_EMPTY_NODE);
    if (root != nullptr)
    {
        volatile CCNode* found = reader->getNodeByTag(7);
        (void)found;
    }
    CCPoolManager::sharedPoolManager()->pop();
    std::remove(path.c_str());
    return 0;
}
