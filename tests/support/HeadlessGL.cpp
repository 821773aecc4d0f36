/*
 * Gives a test a current GL context and reads pixels and GL integers back from it.
 */
#include "support/HeadlessGL.h"

#include <cstdlib>
#include <vector>

#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"

namespace lantern {
namespace test {

bool Rgba::near(const Rgba& o, int tolerance) const
{
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance
        && std::abs(b - o.b) <= tolerance && std::abs(a - o.a) <= tolerance;
}

std::ostream& operator<<(std::ostream& os, const Rgba& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

HeadlessGL::HeadlessGL(int width, int height)
{
    // A GL ES 2.0 context that says so, and no shader cache files under the home directory.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    // Both variables have to be set before the context is created; the 0 keeps a value the
    // environment already has.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    m_surface.reset(HeadlessGLSurface::create(width, height));
    ccGLInvalidateStateCache();
}

HeadlessGL::~HeadlessGL()
{
    if (m_surface) {
        // The shader cache is bound to this context, so it is purged while the surface is current
        // and before it is released.
        m_surface->makeCurrent();
        CCShaderCache::purgeSharedShaderCache();
    }
    ccGLInvalidateStateCache();
    m_surface.reset();
}

Rgba HeadlessGL::pixel(int x, int y)
{
    std::vector<unsigned char> bytes;
    if (!GLSurface::readPixels(x, y, 1, 1, bytes)) {
        // A failed read gives -1 in each channel, a value no byte can hold.
        return {-1, -1, -1, -1};
    }
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

int HeadlessGL::integer(unsigned int name)
{
    GLint v = -1;
    glGetIntegerv(name, &v);
    return v;
}

}  // namespace test
}  // namespace lantern
