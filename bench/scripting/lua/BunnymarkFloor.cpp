// The floor of the bunnymark benchmark: a bare GL ES 2.0 program, linked with nothing of the
// engine, drawing what the bunnymark game draws. On a surfaceless 960 x 640 pbuffer, N quads of
// a 4x4 texture in one vertex buffer (24-byte vertices: position, colour, texture coordinates)
// with 32-bit indices; every frame each quad moves as the game moves it (linear motion, bouncing
// at the edges), then a clear, one glBufferSubData of all quads and one draw. The frame ends as
// the engine's headless swap ends it: a flush, then a wait for the fence of the frame before
// the previous one (FLOOR_FRAME_END unset or "fence2"), of the previous one ("fence"), or none
// ("flush"). Prints the frames drawn; the benchmark times whole runs.
//   bench_bunnymark_floor FRAMES N
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "support/GlesFloor.h"

using lantern::bench::FloorVertex;

namespace {

const int kWidth = 960;
const int kHeight = 640;

// A uniform number in [0, 1) from a fixed sequence.
double next(unsigned long long& state)
{
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 241;
    const int n = argc > 2 ? std::atoi(argv[2]) : 1000;
    if (frames <= 0 || n <= 0 || n > 1000000)
    {
        std::fprintf(stderr, "usage: %s FRAMES N (N <= 1000000)\n", argv[0]);
        return 2;
    }
    lantern::bench::FloorContext floor;
    if (!lantern::bench::openFloorContext(kWidth, kHeight, floor))
        return 1;
    EGLDisplay display = floor.display;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "GL_OES_element_index_uint"))
    {
        std::fprintf(stderr, "the GL has no 32-bit indices\n");
        return 1;
    }

    const GLuint program = lantern::bench::useFloorProgram();
    if (!program)
        return 1;
    // Points to clip space, as the engine's 2-D projection.
    const float mvp[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    lantern::bench::prepareFloorFrame(4, 0xFF, kWidth, kHeight);

    const size_t quads = static_cast<size_t>(n);
    std::vector<GLuint> indices(quads * 6);
    for (size_t q = 0; q < quads; ++q)
    {
        const GLuint v = static_cast<GLuint>(q * 4);
        const GLuint quad[6] = {v, v + 1, v + 2, v + 3, v + 2, v + 1};
        std::memcpy(&indices[q * 6], quad, sizeof quad);
    }
    GLuint buffers[2] = {};
    glGenBuffers(2, buffers);
    const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(quads * 4 * sizeof(FloorVertex));
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    lantern::bench::pointFloorAttributes();

    const char* endName = std::getenv("FLOOR_FRAME_END");
    const size_t inFlight = !endName || !std::strcmp(endName, "fence2") ? 2 : !std::strcmp(endName, "fence") ? 1 : 0;
    auto createSync = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
    auto clientWaitSync = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
    auto destroySync = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
    std::deque<EGLSyncKHR> pending;

    std::vector<double> xs(quads), ys(quads), vxs(quads), vys(quads);
    unsigned long long random = 7;
    for (size_t i = 0; i < quads; ++i)
    {
        xs[i] = next(random) * kWidth;
        ys[i] = next(random) * kHeight;
        vxs[i] = (next(random) - 0.5) * 400;
        vys[i] = (next(random) - 0.5) * 400;
    }
    const double dt = 1.0 / 60;
    std::vector<FloorVertex> vertices(quads * 4);
    for (int frame = 0; frame < frames; ++frame)
    {
        for (size_t i = 0; i < quads; ++i)
        {
            double x = xs[i] + vxs[i] * dt;
            double y = ys[i] + vys[i] * dt;
            if (x < 0)
                x = -x, vxs[i] = -vxs[i];
            else if (x > kWidth)
                x = 2 * kWidth - x, vxs[i] = -vxs[i];
            if (y < 0)
                y = -y, vys[i] = -vys[i];
            else if (y > kHeight)
                y = 2 * kHeight - y, vys[i] = -vys[i];
            xs[i] = x;
            ys[i] = y;
            const float left = static_cast<float>(x) - 2;
            const float bottom = static_cast<float>(y) - 2;
            FloorVertex* v = &vertices[i * 4];
            v[0] = FloorVertex{left, bottom, 0, 255, 255, 255, 255, 0, 1};
            v[1] = FloorVertex{left + 4, bottom, 0, 255, 255, 255, 255, 1, 1};
            v[2] = FloorVertex{left, bottom + 4, 0, 255, 255, 255, 255, 0, 0};
            v[3] = FloorVertex{left + 4, bottom + 4, 0, 255, 255, 255, 255, 1, 0};
        }
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, vertices.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
        glFlush();
        if (inFlight > 0 && createSync)
        {
            pending.push_back(createSync(display, EGL_SYNC_FENCE_KHR, nullptr));
            if (pending.size() > inFlight)
            {
                clientWaitSync(display, pending.front(), 0, EGL_FOREVER_KHR);
                destroySync(display, pending.front());
                pending.pop_front();
            }
        }
    }
    for (EGLSyncKHR sync : pending)
        destroySync(display, sync);
    glFinish();
    std::printf("frames %d sprites %d\n", frames, n);
    lantern::bench::closeFloorContext(floor);
    return 0;
}
