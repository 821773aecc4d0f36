#ifndef LANTERN_PLATFORM_LINUX_VIEW_CCES2RENDERER_H
#define LANTERN_PLATFORM_LINUX_VIEW_CCES2RENDERER_H

#include <memory>
#include <string>

#include "cocoa/CCGeometry.h"
#include "platform/linux/gl/GLSurface.h"

NS_CC_BEGIN

/** Owns the GL ES 2 context (a host GL surface) and its default framebuffer. The surface's
 *  own framebuffer is the default framebuffer, so its GL name is 0; it takes the colour and
 *  depth formats asked and, where the host offers it, multisampling. */
class CCES2Renderer
{
public:
    /** Takes ownership of surface and gives it the formats asked, logging what it offers
     *  instead when it has no such framebuffer; null (surface destroyed) when it is null or
     *  cannot be made current. */
    static CCES2Renderer* create(GLSurface* surface, unsigned int depthFormat, unsigned int pixelFormat,
                                 bool multiSampling, unsigned int requestedSamples);
    /** The surface format of a GL colour format (GL_RGB565, else RGBA8), a GL depth format
     *  (0 for none) and samples; false for a depth format the surface cannot take. */
    static bool surfaceFormatFor(unsigned int pixelFormat, unsigned int depthFormat, unsigned int samples,
                                 GLSurfaceFormat& format);
    ~CCES2Renderer();

    /** Sizes the default framebuffer to width x height pixels (a window keeps its drawable
     *  size) and reads the backing size back. */
    bool resizeFromLayer(int width, int height);
    CCSize backingSize() const;
    GLSurface* context() const { return m_context.get(); }
    unsigned int colorRenderBuffer() const { return m_colorRenderbuffer; }
    unsigned int defaultFrameBuffer() const { return m_defaultFramebuffer; }
    unsigned int msaaFrameBuffer() const { return m_msaaFramebuffer; }
    unsigned int msaaColorBuffer() const { return m_msaaColorbuffer; }
    unsigned int depthFormat() const { return m_depthFormat; }
    unsigned int pixelFormat() const { return m_pixelFormat; }
    bool multiSampling() const { return m_multiSampling; }
    /** Samples per pixel of the surface: those asked, capped at what the host offers. */
    unsigned int samplesToUse() const { return m_samplesToUse; }
    std::string description() const;

private:
    CCES2Renderer() = default;

    int m_backingWidth = 0;
    int m_backingHeight = 0;
    unsigned int m_samplesToUse = 0;
    bool m_multiSampling = false;
    unsigned int m_depthFormat = 0;
    unsigned int m_pixelFormat = 0;
    unsigned int m_defaultFramebuffer = 0;
    unsigned int m_colorRenderbuffer = 0;
    unsigned int m_depthBuffer = 0;
    unsigned int m_msaaFramebuffer = 0;
    unsigned int m_msaaColorbuffer = 0;
    std::unique_ptr<GLSurface> m_context;
};

/** Prints a pending GL error as "OpenGL error 0x%04X in %s %d\n". */
void checkViewGLError(const char* where, int check);

NS_CC_END

#endif
