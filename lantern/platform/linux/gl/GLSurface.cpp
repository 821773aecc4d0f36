#include "platform/linux/gl/GLSurface.h"

#include <GLES2/gl2.h>

NS_CC_BEGIN

namespace {
GLSurface* s_current = nullptr;
}

GLSurface::~GLSurface()
{
    if (s_current == this) {
        s_current = nullptr;
    }
}

bool GLSurface::readPixels(int x, int y, int width, int height, std::vector<unsigned char>& out)
{
    if (width <= 0 || height <= 0) {
        out.clear();
        return false;
    }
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
