/*
 * Wraps a host GL surface as the engine's default framebuffer. Creation takes the surface, makes
 * its context current, asks it for a colour, depth and sample format and settles for what it has
 * when that is refused. Each resizeFromLayer then fits the surface, clears it and reads its true
 * size back, which backingSize hands on. The GL calls here act on the current context, so the
 * surface must be current before them.
 */
#include "platform/linux/view/CCES2Renderer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdio>

#include "platform/CCCommon.h"

NS_CC_BEGIN

void checkViewGLError(const char* where, int check)
{
    // glGetError returns and clears a recorded error, so what is printed may stem from any GL call
    // since the last check, not just the latest one.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::printf("OpenGL error 0x%04X in %s %d\n", error, where, check);
    }
}

CCES2Renderer* CCES2Renderer::create(GLSurface* surface, unsigned int depthFormat, unsigned int pixelFormat,
                                     bool multiSampling, unsigned int requestedSamples)
{
    if (!surface) {
        return nullptr;
    }
    CCES2Renderer* renderer = new CCES2Renderer();
    // Ownership passes before the first step that can fail, so deleting the renderer below
    // destroys the surface as well.
    renderer->m_context.reset(surface);
    if (!surface->makeCurrent()) {
        delete renderer;
        return nullptr;
    }
    renderer->m_depthFormat = depthFormat;
    renderer->m_pixelFormat = pixelFormat;
    renderer->m_multiSampling = multiSampling;
    // The surface's own framebuffer takes the formats asked; where the host offers multisampling
    // it is multisampled there and resolved when read or presented. A sample count rounds up to
    // the fewest the host offers at or above it, else the most it offers (the software
    // renderer offers only 4: 2 asked use 4, 8 asked use 4).
    GLSurfaceFormat wanted;
    // With multisampling off the requested count is ignored and 0 is asked. An unknown depth
    // format skips setFormat, and the surface keeps the format it had.
    const bool known = surfaceFormatFor(pixelFormat, depthFormat, multiSampling ? requestedSamples : 0, wanted);
    if (!known || !surface->setFormat(wanted)) {
        CCLog("the GL surface offers no %s; drawing with %s", wanted.describe().c_str(),
              surface->format().describe().c_str());
    }
    // Read back from the surface, because the host may have rounded the request or refused it.
    renderer->m_samplesToUse = static_cast<unsigned int>(surface->format().samples);
    if (multiSampling && requestedSamples > 0 && renderer->m_samplesToUse == 0) {
        CCLog("multisampling is not available; drawing without it (%u samples asked)",
              requestedSamples);
    }
    checkViewGLError("CCES2Renderer init", 1);
    return renderer;
}

bool CCES2Renderer::surfaceFormatFor(unsigned int pixelFormat, unsigned int depthFormat, unsigned int samples,
                                     GLSurfaceFormat& format)
{
    format = GLSurfaceFormat();
    if (pixelFormat == GL_RGB565) {
        format.red = 5;
        format.green = 6;
        format.blue = 5;
        format.alpha = 0;
    }
    // Capped before the cast, so a huge unsigned count such as 4294967295 becomes 64 and not a
    // negative int.
    format.samples = samples > 64 ? 64 : static_cast<int>(samples);
    switch (depthFormat) {
    case 0: format.depth = 0; format.stencil = 0; return true;
    case GL_DEPTH_COMPONENT16: format.depth = 16; format.stencil = 0; return true;
    case GL_DEPTH_COMPONENT24_OES: format.depth = 24; format.stencil = 0; return true;
    case GL_DEPTH24_STENCIL8_OES: format.depth = 24; format.stencil = 8; return true;
    case GL_DEPTH_COMPONENT32_OES: format.depth = 32; format.stencil = 0; return true;
    default: return false;
    }
}

CCES2Renderer::~CCES2Renderer()
{
    CCLogDebug("lantern: deallocing %s", description().c_str());
    // Releases only its own context; if another surface is current, that one stays current. This
    // runs before m_context destroys the surface.
    if (m_context && GLSurface::current() == m_context.get()) {
        m_context->releaseCurrent();
    }
}

bool CCES2Renderer::resizeFromLayer(int width, int height)
{
    // A window never gets past this test and keeps its drawable size. A failed headless resize is
    // only logged, and the old size is read back below.
    if (m_context->isHeadless() && width > 0 && height > 0
        && (width != m_context->getWidth() || height != m_context->getHeight())) {
        if (!m_context->resize(width, height)) {
            CCLog("failed to call context");
        }
    }
    // Fresh storage holds whatever was there: start it black, as a deterministic first frame.
    GLfloat clear[4] = {0, 0, 0, 0};
    // The engine's clear colour is saved here and put back after the clear, since GL keeps it as
    // context state.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    m_backingWidth = m_context->getWidth();
    m_backingHeight = m_context->getHeight();
    CCLogDebug("lantern: surface size: %dx%d", m_backingWidth, m_backingHeight);
    checkViewGLError("resizeFromLayer", 2);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    return true;
}

CCSize CCES2Renderer::backingSize() const
{
    return CCSize(static_cast<float>(m_backingWidth), static_cast<float>(m_backingHeight));
}

std::string CCES2Renderer::description() const
{
    char text[96];
    // Prints the low 32 bits of the address: 0x7F1234567890 appears as 34567890.
    std::snprintf(text, sizeof text, "<CCES2Renderer = %08X | size = %ix%i>",
                  static_cast<unsigned int>(reinterpret_cast<uintptr_t>(this)), m_backingWidth, m_backingHeight);
    return text;
}

NS_CC_END
