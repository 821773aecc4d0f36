#ifndef LANTERN_TESTS_DRAW_NODES_DRAWFIXTURE_H
#define LANTERN_TESTS_DRAW_NODES_DRAWFIXTURE_H

#include <gtest/gtest.h>

#include <vector>

#include "cocoa/CCAutoreleasePool.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "shaders/ccGLStateCache.h"
#include "support/HeadlessGL.h"

namespace lantern {
namespace test {

/** A pixel position, y counted from the bottom. */
struct Px
{
    int x, y;
};

/** A 64 × 64 headless surface cleared to grey, with a 2-D projection in pixels. */
class DrawTest : public ::testing::Test
{
protected:
    static constexpr Rgba kGrey{51, 51, 51, 255};

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        kmGLFreeAll();
        useWindow(64, 64);
        clearSurface();
    }
    void TearDown() override
    {
        CCPoolManager::purgePoolManager();
        // The primitives keep their program across calls; it belongs to this context. Their
        // colour is process-wide: leave it as a fresh process has it.
        ccDrawFree();
        ccDrawColor4F(1, 1, 1, 1);
        kmGLFreeAll();
    }

    static void clearSurface()
    {
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    /** Whether the pixel, or one of its eight neighbours (for thin lines), has the colour. */
    static bool litNear(Px p, const Rgba& colour)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (HeadlessGL::pixel(p.x + dx, p.y + dy).near(colour, 3)) return true;
        return false;
    }

    /** Every inside pixel has the colour (or a neighbour has, for outlines), every outside
     *  pixel is still the background. */
    static void expectPixels(const std::vector<Px>& inside, const Rgba& colour, const std::vector<Px>& outside,
                             bool thin = false)
    {
        glFinish();
        for (const Px& p : inside) {
            const Rgba got = HeadlessGL::pixel(p.x, p.y);
            EXPECT_TRUE(thin ? litNear(p, colour) : got.near(colour, 3))
                << "inside (" << p.x << ", " << p.y << "): " << got;
        }
        for (const Px& p : outside) {
            const Rgba got = HeadlessGL::pixel(p.x, p.y);
            EXPECT_TRUE(got.near(kGrey, 3)) << "outside (" << p.x << ", " << p.y << "): " << got;
        }
    }

    HeadlessGL gl{64, 64};
};

}  // namespace test
}  // namespace lantern

#endif
