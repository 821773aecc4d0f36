#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "draw_nodes/CCDrawingPrimitives.h"
#include "support/HeadlessSurface2D.h"

using namespace lantern;

namespace {

// A solid rectangle over the whole surface, then the centre pixel and the GL error state.
struct Drawn
{
    GLubyte centre[4];
    GLenum error;
};

Drawn drawOn(bench::HeadlessSurface2D& surface, int side)
{
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {}
    ccDrawSolidRect(CCPoint(0, 0), CCPoint(static_cast<float>(side), static_cast<float>(side)),
                    ccColor4F{0, 1, 0, 1});
    Drawn d{};
    d.error = glGetError();
    glReadPixels(side / 2, side / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, d.centre);
    surface.swapBuffers();
    return d;
}

}  // namespace

// Each surface is a context of its own: a program kept by the drawing primitives from the first
// would be stale on the second, and the second draw would silently draw nothing.
TEST(HeadlessSurface2DTest, PrimitivesDrawOnASecondSurface)
{
    const int side = 16;
    for (int round = 0; round < 2; ++round)
    {
        bench::HeadlessSurface2D surface(side);
        ASSERT_TRUE(surface.ok());
        const Drawn d = drawOn(surface, side);
        EXPECT_EQ(d.error, static_cast<GLenum>(GL_NO_ERROR)) << "surface " << round + 1;
        EXPECT_EQ(d.centre[0], 0) << "surface " << round + 1;
        EXPECT_EQ(d.centre[1], 255) << "surface " << round + 1;
    }
}
