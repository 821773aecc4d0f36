#ifndef LANTERN_BENCH_SUPPORT_EGLPBUFFERCONFIG_H
#define LANTERN_BENCH_SUPPORT_EGLPBUFFERCONFIG_H

// The EGL config the engine's headless surface takes, for the bare reference programs (header
// only, free of the engine): a pbuffer config that is exactly RGBA 8-8-8-8 with depth 24 and
// stencil 8 for GL ES 2.0.
#include <EGL/egl.h>

#include <vector>

namespace lantern {
namespace bench {

inline EGLint eglConfigAttrib(EGLDisplay display, EGLConfig config, EGLint name)
{
    EGLint value = -1;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

inline EGLConfig choosePbufferConfig(EGLDisplay display)
{
    const EGLint wanted[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
        EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
        EGL_NONE,
    };
    EGLint count = 0;
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0)
        return nullptr;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(display, wanted, configs.data(), count, &count);
    for (EGLConfig c : configs)
    {
        if (eglConfigAttrib(display, c, EGL_RED_SIZE) == 8 && eglConfigAttrib(display, c, EGL_GREEN_SIZE) == 8
            && eglConfigAttrib(display, c, EGL_BLUE_SIZE) == 8 && eglConfigAttrib(display, c, EGL_ALPHA_SIZE) == 8
            && eglConfigAttrib(display, c, EGL_DEPTH_SIZE) == 24 && eglConfigAttrib(display, c, EGL_STENCIL_SIZE) == 8)
            return c;
    }
    return nullptr;
}

}  // namespace bench
}  // namespace lantern

#endif
