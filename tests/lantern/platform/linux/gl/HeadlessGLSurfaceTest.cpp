/*
 * Draws into windowless OpenGL ES 2 surfaces and checks their format, extension functions,
 * resizing, memory use and behaviour when several exist at once. Creating a HeadlessGL makes its
 * context current, so the plain GL calls that follow go to the newest surface until another is
 * made current. Results are judged by reading pixels or GL state back. The memory test draws
 * thousands of streamed frames and samples the resident size of the process between them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CCGL.h"
#include "support/HeadlessGL.h"

using namespace lantern;
using lantern::test::HeadlessGL;
using lantern::test::Rgba;

namespace {

const auto integer = HeadlessGL::integer;

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand, and only in address sanitizer builds, where the sanitizer's runtime supplies
// it.
extern "C" void __sanitizer_purge_allocator();
#endif

// Resident memory of the process. The address sanitizer keeps freed blocks in a quarantine of
// up to 256 MiB; it is emptied first, so that only memory still held is counted.
long residentBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#endif
    // The first two fields of statm are the total and the resident size, both in pages, hence the
    // product with the page size. Failing to open or parse the file gives -1, which the caller's
    // check for a positive value turns into a test failure.
    long pages = 0;
    long resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

void attachShader(GLuint program, GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // Deleting an attached shader only marks it: it lives on until the program goes, so the
    // destructor has just the program to delete.
    glDeleteShader(shader);
}

// What a frame of a game does to the GL: a clear, then vertex data re-specified (orphaned) and
// drawn, here 500 small triangles over the surface.
class StreamingFrames
{
public:
    // Leaves the program, the buffer and the attribute bound, and draw() relies on that without
    // binding anything again. A context must be current here and stay so, and no other code may
    // change these bindings between frames. The vector holds three corners of two coordinates for
    // each triangle.
    StreamingFrames()
        : m_vertices(kTriangles * 6)
    {
        m_program = glCreateProgram();
        attachShader(m_program, GL_VERTEX_SHADER,
            "attribute vec2 a_position; void main() { gl_Position = vec4(a_position, 0.0, 1.0); }");
        attachShader(m_program, GL_FRAGMENT_SHADER,
            "precision mediump float; void main() { gl_FragColor = vec4(1.0, 1.0, 0.0, 1.0); }");
        // Attribute locations take effect at link time, so this has to come before glLinkProgram
        // for location 0 to be the one used below.
        glBindAttribLocation(m_program, 0, "a_position");
        glLinkProgram(m_program);
        glUseProgram(m_program);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableVertexAttribArray(0);
        // The attribute remembers the buffer bound now. Giving that buffer new storage later keeps
        // its name, so this call need not be repeated.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    }

    void draw(int frame)
    {
        for (int i = 0; i < kTriangles; ++i) {
            // Wraps the position into -1 up to 0.99 and shifts it by 0.01 a frame: triangle 30 in
            // frame 5 gives 215 % 200 = 15, so x is -0.85.
            const float x = static_cast<float>((i * 7 + frame) % 200) / 100.0f - 1.0f;
            const float y = static_cast<float>((i * 13) % 200) / 100.0f - 1.0f;
            float* v = &m_vertices[static_cast<size_t>(i) * 6];
            v[0] = x, v[1] = y, v[2] = x + 0.05f, v[3] = y, v[4] = x, v[5] = y + 0.05f;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const auto bytes = static_cast<GLsizeiptr>(m_vertices.size() * sizeof(float));
        // Null data asks for new storage of the same size, so the driver can keep the old block
        // for a draw still under way instead of waiting for it.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
        if (void* mapped = glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES)) {
            std::memcpy(mapped, m_vertices.data(), static_cast<size_t>(bytes));
            // The buffer must be unmapped before the draw, since GL does not allow drawing from a
            // mapped one.
            glUnmapBufferOES(GL_ARRAY_BUFFER);
        }
        glDrawArrays(GL_TRIANGLES, 0, kTriangles * 3);
    }

    // Needs the same context still current, so an object of this class has to go before its
    // surface does.
    ~StreamingFrames()
    {
        glDeleteBuffers(1, &m_buffer);
        glDeleteProgram(m_program);
    }

private:
    static constexpr int kTriangles = 500;
    std::vector<float> m_vertices;
    GLuint m_program = 0;
    GLuint m_buffer = 0;
};

TEST(HeadlessGLSurfaceTest, Es2ContextWithExactFramebufferFormat)
{
    HeadlessGL gl(32, 16);
    ASSERT_TRUE(gl.ok());
    EXPECT_EQ(GLSurface::current(), gl.surface());
    EXPECT_TRUE(gl.surface()->isHeadless());
    EXPECT_EQ(gl.surface()->getWidth(), 32);
    EXPECT_EQ(gl.surface()->getHeight(), 16);

    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the driver may add its own text after it.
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
    // No glViewport call was made, so this is the starting viewport, which must cover the surface.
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

    // Non-null pointers alone do not show that the functions work, so the vertex array and mapping
    // calls are also used for real.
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
    // GL_FALSE here would mean that the buffer's contents were lost while it was mapped.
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
    // 0.5 of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
    EXPECT_TRUE(HeadlessGL::pixel(7, 7).near({255, 128, 0, 255}, 1)) << HeadlessGL::pixel(7, 7);

    ASSERT_TRUE(gl.surface()->resize(20, 10));
    EXPECT_EQ(gl.surface()->getWidth(), 20);
    glViewport(0, 0, 20, 10);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Pixel (19, 9) lies outside the former 8 by 8 area, so it can be blue only if the storage
    // really grew.
    EXPECT_TRUE(HeadlessGL::pixel(19, 9).near({0, 0, 255, 255}, 0)) << HeadlessGL::pixel(19, 9);
    // A zero width is refused, and the surface keeps its former size.
    EXPECT_FALSE(gl.surface()->resize(0, 10));
    EXPECT_EQ(gl.surface()->getWidth(), 20);
}

// Each swap must end the frame: otherwise the rasteriser keeps binning frame after frame into
// one scene, and the process grows by hundreds of MiB within a few thousand frames.
TEST(HeadlessGLSurfaceTest, MemoryStaysFlatOverManyFrames)
{
    HeadlessGL gl(960, 640);
    ASSERT_TRUE(gl.ok());
    // Declared after the surface, so it is destroyed first, while the context its GL objects
    // belong to still exists.
    StreamingFrames frames;
    long first = 0;
    long most = 0;
    for (int frame = 0; frame <= 2500; ++frame) {
        // The first 100 frames are left out so that caches and pools can fill. Samples then come
        // at frames 100, 200 and so on up to 2500.
        if (frame % 100 == 0 && frame >= 100) {
            const long now = residentBytes();
            ASSERT_GT(now, 0);
            // The first sample is the baseline and later ones can only raise the peak, so the
            // growth is never negative.
            if (first == 0) first = now;
            most = std::max(most, now);
        }
        frames.draw(frame);
        gl.surface()->swapBuffers();
    }
    const long grown = most - first;
    // 32L << 20 is 32 MiB: slack for ordinary noise, yet far below what piled-up frames would
    // take.
    EXPECT_LT(grown, 32L << 20) << "resident memory grew by " << (grown >> 20) << " MiB over 2000 frames";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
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
    // The inner surface was the current one and is now gone, so the outer must be made current
    // again before any GL call.
    ASSERT_TRUE(a.surface()->makeCurrent());
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(HeadlessGL::pixel(3, 3).near({255, 0, 0, 255}, 0));
}

// A swap waits for the frame before it: that frame may belong to a context that another surface
// was current in between, and a surface may go with its last frame still in flight.
TEST(HeadlessGLSurfaceTest, SwapsWithFramesInFlightAcrossSurfaces)
{
    HeadlessGL a(8, 8);
    ASSERT_TRUE(a.ok());
    for (int frame = 0; frame < 3; ++frame) {
        // A new surface each round takes over as current, while the last frame swapped by the
        // outer one may still be unfinished.
        HeadlessGL b(8, 8);
        ASSERT_TRUE(b.ok());
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        b.surface()->swapBuffers();
        b.surface()->swapBuffers();  // a frame in flight when b goes
        ASSERT_TRUE(a.surface()->makeCurrent());
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        a.surface()->swapBuffers();
        EXPECT_TRUE(HeadlessGL::pixel(5, 5).near({0, 255, 0, 255}, 0)) << "frame " << frame;
        // Resizes straight after a swap. From the second round on the surface is already 6 by 6,
        // and (5, 5) is then its last pixel, so the read above stays in range.
        ASSERT_TRUE(a.surface()->resize(6, 6));
        a.surface()->swapBuffers();
    }
    a.surface()->releaseCurrent();
    a.surface()->swapBuffers();  // no context current: nothing to wait for
    ASSERT_TRUE(a.surface()->makeCurrent());
    // White differs from the colours used before, so the final read shows that drawing works again
    // after the release.
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    a.surface()->swapBuffers();
    EXPECT_TRUE(HeadlessGL::pixel(5, 5).near({255, 255, 255, 255}, 0));
}

}  // namespace
