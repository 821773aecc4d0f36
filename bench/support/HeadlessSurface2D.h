#ifndef LANTERN_BENCH_SUPPORT_HEADLESSSURFACE2D_H
#define LANTERN_BENCH_SUPPORT_HEADLESSSURFACE2D_H

#include <cstdlib>
#include <memory>

#include "CCConfiguration.h"
#include "cocoa/CCAutoreleasePool.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "math/gl_matrix.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "textures/CCTextureCache.h"

namespace lantern {
namespace bench {

/** A side x side headless surface, current while alive, with the GPU information gathered and
 *  an orthographic 2-D projection over it (no director). On destruction the autorelease pools,
 *  the drawing primitives' program and the engine caches are let go, as the director's purge
 *  does, so that the next surface starts clean. */
class HeadlessSurface2D
{
public:
    explicit HeadlessSurface2D(int side)
    {
        setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
        m_surface.reset(HeadlessGLSurface::create(side, side));
        if (!m_surface) return;
        ccGLInvalidateStateCache();
        CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        kmMat4 ortho;
        kmMat4OrthographicProjection(&ortho, 0, static_cast<float>(side), 0, static_cast<float>(side), -1024, 1024);
        kmGLMatrixMode(MATRIX_MODE_PROJECTION);
        kmGLLoadIdentity();
        kmGLMultMatrix(&ortho);
        kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
        kmGLLoadIdentity();
    }

    ~HeadlessSurface2D()
    {
        CCPoolManager::purgePoolManager();
        ccDrawFree();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCConfiguration::purgeConfiguration();
        ccGLInvalidateStateCache();
        kmGLFreeAll();
    }

    HeadlessSurface2D(const HeadlessSurface2D&) = delete;
    HeadlessSurface2D& operator=(const HeadlessSurface2D&) = delete;

    bool ok() const { return m_surface != nullptr; }
    void swapBuffers() { m_surface->swapBuffers(); }

private:
    std::unique_ptr<HeadlessGLSurface> m_surface;
};

}  // namespace bench
}  // namespace lantern

#endif
