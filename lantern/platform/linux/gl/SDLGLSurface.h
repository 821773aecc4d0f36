#ifndef LANTERN_PLATFORM_LINUX_GL_SDLGLSURFACE_H
#define LANTERN_PLATFORM_LINUX_GL_SDLGLSURFACE_H

#include <string>

#include "platform/linux/gl/GLSurface.h"

NS_CC_BEGIN

/** A GL surface in an SDL window: a GL ES 2.0 context with 24-bit depth and 8-bit stencil
 *  whose default framebuffer is the window's drawable. */
class SDLGLSurface : public GLSurface
{
public:
    /** Opens a width x height window titled title and makes its context current; null, with
     *  a log line, when the video system, the window or the context cannot be made. */
    static SDLGLSurface* create(const std::string& title, int width, int height);
    /** Starts the video system on a display the environment names (X11 for DISPLAY, Wayland for
     *  WAYLAND_DISPLAY) or on the driver SDL_VIDEODRIVER chooses; false when none opens (an X
     *  server that is not running, say), never on a window nobody sees. */
    static bool startVideo();
    /** Why the video system did not start or a window did not open, in SDL's words. */
    static std::string videoError();
    ~SDLGLSurface() override;

    bool makeCurrent() override;
    void releaseCurrent() override;
    void swapBuffers() override;
    void setSwapInterval(int interval) override;
    bool resize(int width, int height) override;
    int getWidth() const override;
    int getHeight() const override;
    bool isHeadless() const override { return false; }

    /** The SDL window id, to match window events to this surface. */
    unsigned int windowId() const;

private:
    SDLGLSurface() = default;
    bool init(const std::string& title, int width, int height);

    void* m_window = nullptr;
    void* m_context = nullptr;
};

NS_CC_END

#endif
