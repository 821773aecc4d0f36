// Particle plists from bytes: the bytes are the file; a system that loads runs a few frames.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cocoa/CCAutoreleasePool.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "support/ccDecodeLimits.h"
#include "textures/CCTextureCache.h"

namespace {

std::string g_path;

void removeScratchFile()
{
    remove(g_path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    (void)argc;
    (void)argv;
    // A current context for the textures and buffers; it lives for the whole run.
    lantern::HeadlessGLSurface::create(16, 16);
    lantern::ccDecodeLimits limits = lantern::ccGetDecodeLimits();
    limits.maxInflatedBytes = 16 << 20;
    limits.maxImagePixels = 4 << 20;
    lantern::ccSetDecodeLimits(limits);
    g_path = "/tmp/fuzz_particle_plist_" + std::to_string(getpid()) + ".plist";
    atexit(removeScratchFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = fopen(g_path.c_str(), "wb");
    if (!f)
    {
        return 0;
    }
    fwrite(data, 1, size, f);
    fclose(f);

    lantern::CCParticleSystemQuad* system = new lantern::CCParticleSystemQuad();
    if (system->initWithFile(g_path.c_str()))
    {
        for (int i = 0; i < 3; i++)
        {
            system->update(1 / 60.0f);
        }
    }
    system->release();
    lantern::CCPoolManager::sharedPoolManager()->pop();
    lantern::CCTextureCache::sharedTextureCache()->removeAllTextures();
    return 0;
}
