#ifndef LANTERN_TESTS_SUPPORT_HEADLESSGL_H
#define LANTERN_TESTS_SUPPORT_HEADLESSGL_H

#include <memory>
#include <ostream>

#include "platform/linux/gl/HeadlessGLSurface.h"

namespace lantern {
namespace test {

struct Rgba
{
    int r, g, b, a;
    /** Each channel within tolerance of the other's. */
    bool near(const Rgba& o, int tolerance = 2) const;
};
std::ostream& operator<<(std::ostream& os, const Rgba& c);

/** A headless GL ES 2.0 surface, current while the object lives. Every engine cache bound to
 *  GL (state cache, shader cache) starts empty and is emptied again before the context goes. */
class HeadlessGL
{
public:
    explicit HeadlessGL(int width = 64, int height = 64);
    ~HeadlessGL();
    bool ok() const { return m_surface != nullptr; }
    HeadlessGLSurface* surface() const { return m_surface.get(); }
    /** The pixel at (x, y) of the framebuffer bound now, y counted from the bottom. */
    static Rgba pixel(int x, int y);
    /** glGetIntegerv of one value. */
    static int integer(unsigned int name);

private:
    std::unique_ptr<HeadlessGLSurface> m_surface;
};

}  // namespace test
}  // namespace lantern

#endif
