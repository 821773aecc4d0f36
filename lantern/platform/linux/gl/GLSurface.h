#ifndef LANTERN_PLATFORM_LINUX_GL_GLSURFACE_H
#define LANTERN_PLATFORM_LINUX_GL_GLSURFACE_H

#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** A GL ES 2.0 context with its default framebuffer (RGBA8 colour, 24-bit depth, 8-bit
 *  stencil). Headless and windowed hosts implement it; the view and renderer use only this. */
class GLSurface
{
public:
    virtual ~GLSurface();

    /** Makes the context current on the calling thread with this surface as the default
     *  framebuffer. */
    virtual bool makeCurrent() = 0;
    /** Leaves the calling thread with no current context. */
    virtual void releaseCurrent() = 0;
    /** Ends the frame and presents it; a headless surface ends it without presenting. */
    virtual void swapBuffers() = 0;
    /** 0 presents at once, n waits for n refreshes; ignored where nothing is presented. */
    virtual void setSwapInterval(int interval) = 0;
    /** Makes the default framebuffer the given size in pixels. */
    virtual bool resize(int width, int height) = 0;
    /** Size of the default framebuffer in pixels. */
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual bool isHeadless() const = 0;

    /** Reads a rectangle of the framebuffer bound now as RGBA8, bottom row first (GL order). */
    static bool readPixels(int x, int y, int width, int height, std::vector<unsigned char>& out);

    /** The surface made current last through makeCurrent, or null. */
    static GLSurface* current();

protected:
    /** Implementations call this after makeCurrent succeeds, and when they go away. */
    static void setCurrent(GLSurface* surface);
};

NS_CC_END

#endif
