#ifndef LANTERN_PLATFORM_LINUX_GL_HEADLESSGLSURFACE_H
#define LANTERN_PLATFORM_LINUX_GL_HEADLESSGLSURFACE_H

#include "platform/linux/gl/GLSurface.h"

NS_CC_BEGIN

/** A GL surface without any display: EGL on Mesa's surfaceless platform, with a pbuffer
 *  as the default framebuffer (RGBA8888, depth 24, stencil 8 until setFormat). Needs neither
 *  an X server nor a GPU. */
class HeadlessGLSurface : public GLSurface
{
public:
    /** Creates the context and a width x height pbuffer and makes them current; null, with a
     *  log line, when EGL cannot provide them. */
    static HeadlessGLSurface* create(int width, int height);
    ~HeadlessGLSurface() override;

    bool makeCurrent() override;
    void releaseCurrent() override;
    void swapBuffers() override;
    void setSwapInterval(int interval) override;
    bool resize(int width, int height) override;
    int getWidth() const override { return m_width; }
    int getHeight() const override { return m_height; }
    bool isHeadless() const override { return true; }
    GLSurfaceFormat format() const override { return m_format; }
    /** Takes a new context and pbuffer of the EGL config that matches, current at once. */
    bool setFormat(const GLSurfaceFormat& wanted) override;

private:
    HeadlessGLSurface() = default;
    bool init(int width, int height);
    /** Drops the fences of the frames still in flight, without waiting for them. */
    void dropPendingFrame();
    /** A context and pbuffer of the config chosen for wanted, replacing the old ones and made
     *  current; false, the old ones kept, when there is no such config or it cannot be made. */
    bool createContext(const GLSurfaceFormat& wanted);
    void destroyContext();

    void* m_display = nullptr;
    void* m_config = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
    // The fences of the last ended frames, oldest first; the oldest is waited for when the next
    // frame ends: a swap chain of three, at most two ended frames queued in the driver.
    static const int kFramesInFlight = 2;
    void* m_pendingFrames[kFramesInFlight] = {};
    int m_width = 0;
    int m_height = 0;
    GLSurfaceFormat m_format;
};

NS_CC_END

#endif
