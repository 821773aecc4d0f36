#ifndef LANTERN_PLATFORM_LINUX_GL_GLSURFACE_H
#define LANTERN_PLATFORM_LINUX_GL_GLSURFACE_H

#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** The bit sizes of a default framebuffer and its samples per pixel (0: not multisampled). */
struct GLSurfaceFormat
{
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int samples = 0;

    bool operator==(const GLSurfaceFormat& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha && depth == o.depth
               && stencil == o.stencil && samples == o.samples;
    }
    bool operator!=(const GLSurfaceFormat& o) const { return !(*this == o); }
    /** "RGBA8888, depth 24, stencil 8, 4 samples". */
    std::string describe() const;
};

/** A GL ES 2.0 context with its default framebuffer (RGBA8 colour, 24-bit depth, 8-bit
 *  stencil unless set otherwise). Headless and windowed hosts implement it; the view and
 *  renderer use only this. */
class GLSurface
{
public:
    virtual ~GLSurface();

    /** The default framebuffer's format; the base reads it from the current context. */
    virtual GLSurfaceFormat format() const;
    /** Gives the default framebuffer the colour, depth and stencil sizes asked, with the
     *  samples offered nearest to those asked; false, the format unchanged, when the host
     *  offers no such framebuffer. The base changes nothing: true only for its own format.
     *  Objects of the old context do not survive a change. */
    virtual bool setFormat(const GLSurfaceFormat& wanted);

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
