#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/CCGL.h"
#include "support/HeadlessGL.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;

namespace {

const auto integer = HeadlessGL::integer;

TEST(HeadlessGLSurfaceTest, Es2ContextWithExactFramebufferFormat)
{
    HeadlessGL gl(32, 16);
    ASSERT_TRUE(gl.ok());
    EXPECT_EQ(GLSurface::current(), gl.surface());
    EXPECT_TRUE(gl.surface()->isHeadless());
    EXPECT_EQ(gl.surface()->getWidth(), 32);
    EXPECT_EQ(gl.surface()->getHeight(), 16);

    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.rfind("OpenGL ES 2.0", 0), 0u) << version;
    EXPECT_EQ(integer(GL_RED_BITS), 8);
    EXPECT_EQ(integer(GL_GREEN_BITS), 8);
    EXPECT_EQ(integer(GL_BLUE_BITS), 8);
    EXPECT_EQ(integer(GL_ALPHA_BITS), 8);
    EXPECT_EQ(integer(GL_DEPTH_BITS), 24);
    EXPECT_EQ(integer(GL_STENCIL_BITS), 8);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
}

TEST(HeadlessGLSurfaceTest, ExtensionEntryPointsAreLoaded)
{
    HeadlessGL gl;
    ASSERT_TRUE(gl.ok());
    const GLExtensionTable& t = glExtensions();
    EXPECT_NE(t.bindVertexArrayOES, nullptr);
    EXPECT_NE(t.genVertexArraysOES, nullptr);
    EXPECT_NE(t.deleteVertexArraysOES, nullptr);
    EXPECT_NE(t.mapBufferOES, nullptr);
    EXPECT_NE(t.unmapBufferOES, nullptr);
    EXPECT_NE(t.discardFramebufferEXT, nullptr);

    GLuint vao = 0;
    glGenVertexArraysOES(1, &vao);
    glBindVertexArrayOES(vao);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_BINDING_OES), static_cast<GLint>(vao));
    glBindVertexArrayOES(0);
    glDeleteVertexArraysOES(1, &vao);

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_DYNAMIC_DRAW);
    void* mapped = glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
    ASSERT_NE(mapped, nullptr);
    std::memset(mapped, 7, 16);
    EXPECT_EQ(glUnmapBufferOES(GL_ARRAY_BUFFER), GL_TRUE);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(HeadlessGLSurfaceTest, ClearReadBackAndResize)
{
    HeadlessGL gl(8, 8);
    ASSERT_TRUE(gl.ok());
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gl.surface()->swapBuffers();  // nothing to present: the frame stays readable
    EXPECT_TRUE(HeadlessGL::pixel(7, 7).near({255, 128, 0, 255}, 1)) << HeadlessGL::pixel(7, 7);

    ASSERT_TRUE(gl.surface()->resize(20, 10));
    EXPECT_EQ(gl.surface()->getWidth(), 20);
    glViewport(0, 0, 20, 10);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(HeadlessGL::pixel(19, 9).near({0, 0, 255, 255}, 0)) << HeadlessGL::pixel(19, 9);
    EXPECT_FALSE(gl.surface()->resize(0, 10));
    EXPECT_EQ(gl.surface()->getWidth(), 20);
}

TEST(HeadlessGLSurfaceTest, TwoSurfacesLiveSideBySide)
{
    HeadlessGL a(4, 4);
    ASSERT_TRUE(a.ok());
    {
        HeadlessGL b(4, 4);
        ASSERT_TRUE(b.ok());
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(HeadlessGL::pixel(0, 0).near({0, 255, 0, 255}, 0));
    }
    ASSERT_TRUE(a.surface()->makeCurrent());
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(HeadlessGL::pixel(3, 3).near({255, 0, 0, 255}, 0));
}

}  // namespace
