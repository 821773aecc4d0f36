/*
 * Keeps what GL surfaces have in common: the record of the current surface, the format query and
 * pixel read-back. The record is only a pointer that implementations maintain through setCurrent;
 * the queries here act on whatever context GL has current.
 */
#include "platform/linux/gl/GLSurface.h"

#include <GLES2/gl2.h>

NS_CC_BEGIN

namespace {
GLSurface* s_current = nullptr;
}

GLSurface::~GLSurface()
{
    // Destroying a surface that is not current must leave the other one's record alone.
    if (s_current == this) {
        s_current = nullptr;
    }
}

std::string GLSurfaceFormat::describe() const
{
    // Sizes 5, 6, 5 with alpha 0 give "RGB565"; the alpha digit appears only when there is alpha.
    std::string text = (alpha > 0 ? "RGBA" : "RGB") + std::to_string(red) + std::to_string(green)
                       + std::to_string(blue) + (alpha > 0 ? std::to_string(alpha) : "");
    text += ", depth " + std::to_string(depth) + ", stencil " + std::to_string(stencil);
    if (samples > 0) {
        text += ", " + std::to_string(samples) + " samples";
    }
    return text;
}

GLSurfaceFormat GLSurface::format() const
{
    GLSurfaceFormat f;
    glGetIntegerv(GL_RED_BITS, &f.red);
    glGetIntegerv(GL_GREEN_BITS, &f.green);
    glGetIntegerv(GL_BLUE_BITS, &f.blue);
    glGetIntegerv(GL_ALPHA_BITS, &f.alpha);
    glGetIntegerv(GL_DEPTH_BITS, &f.depth);
    glGetIntegerv(GL_STENCIL_BITS, &f.stencil);
    glGetIntegerv(GL_SAMPLES, &f.samples);
    return f;
}

bool GLSurface::setFormat(const GLSurfaceFormat& wanted)
{
    return wanted == format();
}

bool GLSurface::readPixels(int x, int y, int width, int height, std::vector<unsigned char>& out)
{
    if (width <= 0 || height <= 0) {
        out.clear();
        return false;
    }
    // Four bytes per pixel, multiplied as size_t: 2 x 3 pixels take 24 bytes.
    out.assign(static_cast<size_t>(width) * height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return glGetError() == GL_NO_ERROR;
}

GLSurface* GLSurface::current()
{
    return s_current;
}

void GLSurface::setCurrent(GLSurface* surface)
{
    s_current = surface;
}

NS_CC_END
