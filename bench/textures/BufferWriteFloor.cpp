// The reference of the atlas memory benchmark: a bare GL ES 2.0 program, linked with nothing of
// the engine, making the writes a frame of atlases makes. On a surfaceless 480 x 320 pbuffer,
// BUFFERS vertex buffers of QUADS textured quads each (24-byte vertices: position, colour,
// texture coordinates), each buffer and its index buffer allocated once; every frame a clear,
// then per buffer one glBufferSubData of all its quads, moved a little, and one draw with the
// buffer's own model-view-projection matrix. The frame ends with a flush (FLOOR_FRAME_END unset
// or "flush"), with a flush and then a wait for the previous frame's fence ("fence": at most two
// frames in flight, as with a swap chain of two buffers) or with glFinish ("finish"). Prints the
// resident set and the process heap ([heap] in smaps) in MiB after the warm-up frames and at
// the end, and the CPU microseconds per frame of the whole process (driver threads included).
//   bench_buffer_write_floor [FRAMES [BUFFERS [QUADS]]]    (default 9000 200 30)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "support/GlesFloor.h"
#include "support/ProcessMemory.h"

using Vertex = lantern::bench::FloorVertex;

namespace {

const int kWidth = 480;
const int kHeight = 320;
const int kWarmUp = 120;

enum FrameEnd
{
    kFlush,
    kFinish,
    kFence,
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/** Column-major orthographic projection of the surface, moved by (dx, dy) points. */
void mvp(float dx, float dy, float* m)
{
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = 2.0f / kWidth;
    m[5] = 2.0f / kHeight;
    m[10] = -1;
    m[12] = -1 + 2.0f * dx / kWidth;
    m[13] = -1 + 2.0f * dy / kHeight;
    m[15] = 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 9000;
    const int buffers = argc > 2 ? std::atoi(argv[2]) : 200;
    const int quads = argc > 3 ? std::atoi(argv[3]) : 30;
    if (frames <= kWarmUp || buffers <= 0 || quads <= 0 || quads > 10000)
    {
        std::fprintf(stderr, "usage: %s [FRAMES > %d [BUFFERS [QUADS <= 10000]]]\n", argv[0], kWarmUp);
        return 2;
    }
    lantern::bench::FloorContext floor;
    if (!lantern::bench::openFloorContext(kWidth, kHeight, floor))
    {
        return 1;
    }
    EGLDisplay display = floor.display;

    const GLuint program = lantern::bench::useFloorProgram();
    if (!program)
    {
        return 1;
    }
    const GLint mvpLocation = glGetUniformLocation(program, "u_mvp");
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    lantern::bench::prepareFloorFrame(256, 0xB0, kWidth, kHeight);

    std::vector<GLushort> indices(static_cast<size_t>(quads) * 6);
    for (int q = 0; q < quads; ++q)
    {
        const GLushort v = static_cast<GLushort>(q * 4);
        const GLushort quad[6] = {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2),
                                  static_cast<GLushort>(v + 3), static_cast<GLushort>(v + 2),
                                  static_cast<GLushort>(v + 1)};
        std::memcpy(&indices[static_cast<size_t>(q) * 6], quad, sizeof quad);
    }
    std::vector<GLuint> vertexBuffers(static_cast<size_t>(buffers));
    std::vector<GLuint> indexBuffers(static_cast<size_t>(buffers));
    glGenBuffers(buffers, vertexBuffers.data());
    glGenBuffers(buffers, indexBuffers.data());
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(quads) * 4 * sizeof(Vertex);
    for (int b = 0; b < buffers; ++b)
    {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[static_cast<size_t>(b)]);
        glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[static_cast<size_t>(b)]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                     indices.data(), GL_STATIC_DRAW);
    }

    const char* endName = std::getenv("FLOOR_FRAME_END");
    const FrameEnd end = !endName || !std::strcmp(endName, "flush") ? kFlush
                         : !std::strcmp(endName, "finish")           ? kFinish
                                                                      : kFence;
    auto createSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
    auto clientWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
    auto destroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    EGLSyncKHR previous = nullptr;
    std::vector<Vertex> vertices(static_cast<size_t>(quads) * 4);
    double rssStart = 0;
    double heapStart = 0;
    double cpuStart = 0;
    for (int frame = 0; frame < frames; ++frame)
    {
        if (frame == kWarmUp)
        {
            rssStart = lantern::bench::residentMiB();
            heapStart = lantern::bench::heapMiB();
            cpuStart = cpuSeconds();
        }
        glClear(GL_COLOR_BUFFER_BIT);
        for (int b = 0; b < buffers; ++b)
        {
            // The owner's quads in a small column around its place, moving with the frame.
            for (int q = 0; q < quads; ++q)
            {
                const float t = (frame + q + b) * 0.05f;
                const float x = static_cast<float>(q % 5) * 4 + 4 * std::sin(t);
                const float y = static_cast<float>(q / 5) * 5 + 4 * std::cos(t);
                const float corners[4][4] = {
                    {x, y, 0, 1}, {x + 12, y, 0.05f, 1}, {x, y + 12, 0, 0.95f}, {x + 12, y + 12, 0.05f, 0.95f}};
                for (int c = 0; c < 4; ++c)
                {
                    Vertex& v = vertices[static_cast<size_t>(q) * 4 + static_cast<size_t>(c)];
                    v = Vertex{corners[c][0], corners[c][1], 0, 255, 255, 255, 255, corners[c][2], corners[c][3]};
                }
            }
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers[static_cast<size_t>(b)]);
            glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertices.data());
            lantern::bench::pointFloorAttributes();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffers[static_cast<size_t>(b)]);
            float m[16];
            mvp(static_cast<float>(10 + (b % 20) * 23), static_cast<float>(10 + (b / 20) * 30), m);
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, m);
            glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
        }
        if (end == kFinish)
        {
            glFinish();
        }
        else
        {
            glFlush();
            if (end == kFence)
            {
                // At most two frames in flight, as a double-buffered swap allows.
                EGLSyncKHR sync = createSync(display, EGL_SYNC_FENCE_KHR, nullptr);
                if (previous)
                {
                    clientWaitSync(display, previous, 0, EGL_FOREVER_KHR);
                    destroySync(display, previous);
                }
                previous = sync;
            }
        }
    }
    if (previous)
        destroySync(display, previous);
    glFinish();
    const double cpu = cpuSeconds() - cpuStart;
    std::printf("frames %d buffers %d quads %d: rss_start_mib %.1f rss_end_mib %.1f heap_start_mib %.1f "
                "heap_end_mib %.1f frame_us %.1f\n",
                frames, buffers, quads, rssStart, lantern::bench::residentMiB(), heapStart, lantern::bench::heapMiB(),
                cpu * 1e6 / (frames - kWarmUp));
    lantern::bench::closeFloorContext(floor);
    return 0;
}
