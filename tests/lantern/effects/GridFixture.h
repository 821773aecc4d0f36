/*
 * Gives the grid tests a small window, a headless surface and access to the grids' buffers. Setup
 * binds these to a fresh matrix stack and autorelease pool, and teardown undoes them while the GL
 * context still exists. Tests draw, fetch the picture with frame and compare two of them with
 * expectSamePixels.
 */
#ifndef LANTERN_TESTS_LANTERN_EFFECTS_GRIDFIXTURE_H
#define LANTERN_TESTS_LANTERN_EFFECTS_GRIDFIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCAutoreleasePool.h"
#include "effects/CCGrid3D.h"
#include "effects/CCTiledGrid3D.h"
#include "lantern/layers_scenes_transitions_nodes/WindowSize.h"
#include "math/gl_matrix.h"
#include "platform/CCGL.h"
#include "platform/linux/gl/GLSurface.h"
#include "support/HeadlessGL.h"
#include "support/RecordingScriptEngine.h"

namespace lantern {
namespace test {

/** The buffers of the grids, which have no public read-back. */
struct GridPeek : CCGrid3D
{
    // Naming the member through the derived struct is what grants access to it. The result is
    // still a pointer to a member of CCGrid3D, so it applies to an ordinary grid without a cast.
    static ccVertex3F* CCGrid3D::*vertices() { return &GridPeek::m_pVertices; }
    static ccVertex3F* CCGrid3D::*originals() { return &GridPeek::m_pOriginalVertices; }
    static GLfloat* CCGrid3D::*texCoords() { return &GridPeek::m_pTexCoordinates; }
    static GLushort* CCGrid3D::*indices() { return &GridPeek::m_pIndices; }
};
struct TiledPeek : CCTiledGrid3D
{
    static ccQuad3* CCTiledGrid3D::*vertices() { return &TiledPeek::m_pVertices; }
    static GLushort* CCTiledGrid3D::*indices() { return &TiledPeek::m_pIndices; }
};

// Does no range check: x and y must lie within 0 and the grid size, both ends included.
inline ccVertex3F drawnVertex(CCGrid3D* grid, int x, int y)
{
    const int h = static_cast<int>(grid->getGridSize().height);
    return (grid->*GridPeek::vertices())[x * (h + 1) + y];
}

/** A 96 x 64 window (grid textures 128 x 64) with a 2-D projection, cleared to grey; a recording
 *  script engine takes the assertion reports. */
class GridFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        kmGLFreeAll();
        CCPoolManager::sharedPoolManager()->push();
        engine = RecordingScriptEngine::install();
        // The window size comes before the projection, which is derived from it.
        useWindow(kWidth, kHeight);
        CCDirector::sharedDirector()->setProjection(kCCDirectorProjection2D);
        glViewport(0, 0, kWidth, kHeight);
        clearScreen();
    }
    void TearDown() override
    {
        // Popped first, so objects released here still find the script engine and the GL context.
        CCPoolManager::sharedPoolManager()->pop();
        RecordingScriptEngine::uninstall();
        kmGLFreeAll();
    }
    static void clearScreen()
    {
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    /** The whole window's pixels, RGBA rows from the bottom. */
    static std::vector<unsigned char> frame()
    {
        glFinish();
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(GLSurface::readPixels(0, 0, kWidth, kHeight, bytes));
        return bytes;
    }
    /** Both pictures agree within 2 per channel; the first few differences are reported. */
    static void expectSamePixels(const std::vector<unsigned char>& want, const std::vector<unsigned char>& got,
                                 int width)
    {
        ASSERT_EQ(want.size(), got.size());
        int reported = 0;
        // Stops after five reports, so a wholly different picture doesn't flood the log.
        for (size_t i = 0; i < want.size() && reported < 5; ++i)
        {
            // The bytes are promoted to int, so the difference can be negative and abs works.
            if (std::abs(want[i] - got[i]) > 2)
            {
                // Byte 4231 belongs to pixel 1057, which at width 96 is (1, 11), channel 3.
                const size_t px = i / 4;
                ADD_FAILURE() << "pixel (" << px % width << ", " << px / width << ") channel " << i % 4 << ": "
                              << int(want[i]) << " vs " << int(got[i]);
                ++reported;
            }
        }
    }

    // A member, so it outlives TearDown, which still frees GL objects.
    HeadlessGL gl{kWidth, kHeight};
    RecordingScriptEngine* engine = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
