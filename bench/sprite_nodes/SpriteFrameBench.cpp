// Whole frames of N small sprites moving and bouncing at 960x640 headless, three ways in one
// run: the engine with positions set from C++, the engine with positions set from Lua, and a
// bare GL ES 2.0 loop (the floor) that moves the same N quads in C and draws them from one
// vertex buffer with one draw call. Prints wall and CPU time per frame, the engine's overhead
// per sprite over the floor and the ratio to it (each figure the best of three rounds taken in
// turns). Asserts nothing.
//
//   taskset -c 0-3 build/release/bench/bench_SpriteFrameBench [seconds per case [N [side]]]
//
// N and side (floor, cpp or lua) narrow the run to one case, for profiling.

#include <lua.hpp>
#include <sched.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/HeadlessDirector.h"
#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "scripting/lua/lantern_support/CCLuaEngine.h"
#include "scripting/lua/lantern_support/CCLuaStack.h"
#include "script_support/CCScriptSupport.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using namespace lantern;

namespace {

const int kWidth = 960;
const int kHeight = 640;
const float kDt = 1.0f / 60.0f;
const char* const kTextureKey = "bench_sprite_4x4";

// The movement every side runs: start points and velocities from the sprite's number, bounces
// off the edges of the surface.
struct Mover
{
    std::vector<float> x, y, vx, vy;

    explicit Mover(int n)
        : x(n), y(n), vx(n), vy(n)
    {
        for (int i = 0; i < n; ++i) {
            x[i] = static_cast<float>((i * 13) % kWidth);
            y[i] = static_cast<float>((i * 29) % kHeight);
            vx[i] = static_cast<float>((i & 1 ? -1 : 1) * (60 + (i * 37) % 120));
            vy[i] = static_cast<float>((i & 2 ? -1 : 1) * (60 + (i * 91) % 120));
        }
    }

    void step(int i)
    {
        float nx = x[i] + vx[i] * kDt;
        float ny = y[i] + vy[i] * kDt;
        if (nx < 0) { nx = -nx; vx[i] = -vx[i]; }
        else if (nx > kWidth) { nx = 2 * kWidth - nx; vx[i] = -vx[i]; }
        if (ny < 0) { ny = -ny; vy[i] = -vy[i]; }
        else if (ny > kHeight) { ny = 2 * kHeight - ny; vy[i] = -vy[i]; }
        x[i] = nx;
        y[i] = ny;
    }
};

const char* const kLuaGame = R"(
local n, w, h, dt = SPRITE_COUNT, 960, 640, 1 / 60
local texture = CCTextureCache:sharedTextureCache():textureForKey("bench_sprite_4x4")
local scene = CCScene:create()
local batch = CCSpriteBatchNode:createWithTexture(texture, n)
scene:addChild(batch)
local sprites, xs, ys, vxs, vys = {}, {}, {}, {}, {}
for i = 1, n do
    local k = i - 1
    xs[i], ys[i] = (k * 13) % w, (k * 29) % h
    vxs[i] = (k % 2 == 1 and -1 or 1) * (60 + (k * 37) % 120)
    vys[i] = (math.floor(k / 2) % 2 == 1 and -1 or 1) * (60 + (k * 91) % 120)
    local s = CCSprite:createWithTexture(texture)
    s:setPosition(xs[i], ys[i])
    batch:addChild(s)
    sprites[i] = s
end
local function step()
    for i = 1, n do
        local x, y = xs[i] + vxs[i] * dt, ys[i] + vys[i] * dt
        if x < 0 then x = -x; vxs[i] = -vxs[i] elseif x > w then x = 2 * w - x; vxs[i] = -vxs[i] end
        if y < 0 then y = -y; vys[i] = -vys[i] elseif y > h then y = 2 * h - y; vys[i] = -vys[i] end
        xs[i], ys[i] = x, y
        sprites[i]:setPosition(x, y)
    end
end
CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(step, 0, false)
CCDirector:sharedDirector():runWithScene(scene)
)";

struct Figures
{
    double wallMs = 0;     // elapsed time per frame, the GL's queued work included
    double cpuMs = 0;      // CPU time of the whole process per frame (rasteriser threads too)
    double mainCpuMs = 0;  // CPU time of the calling thread per frame
};

double threadSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs frames for at least `seconds` (and 20 frames) after a warm-up, ending with glFinish so
// that no queued GL work escapes the count.
Figures measure(const std::function<void()>& frame, double seconds)
{
    for (int i = 0; i < 20; ++i) frame();
    glFinish();
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = threadSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double main0 = threadSeconds(CLOCK_THREAD_CPUTIME_ID);
    int frames = 0;
    double elapsed = 0;
    while (frames < 20 || elapsed < seconds) {
        frame();
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    }
    glFinish();
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    Figures f;
    f.wallMs = elapsed * 1e3 / frames;
    f.cpuMs = (threadSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) * 1e3 / frames;
    f.mainCpuMs = (threadSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1e3 / frames;
    return f;
}

// --- the floor: EGL + GL ES 2.0 alone ---------------------------------------------------------

GLuint shader(GLenum type, const char* source)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    return s;
}

struct Vertex
{
    float x, y, z;
    unsigned char r, g, b, a;
    float u, v;
};

// The same frame as the engine's: clear, N quads (4x4, centred on their points, the engine's
// vertex layout, premultiplied blending, one 4x4 texture) rewritten and uploaded, one indexed
// draw, end of frame. `clearBits` is the clear the frame starts with.
Figures floorRun(int n, GLbitfield clearBits, double seconds)
{
    std::unique_ptr<HeadlessGLSurface> surface(HeadlessGLSurface::create(kWidth, kHeight));
    if (!surface) return {};
    GLuint program = glCreateProgram();
    GLuint vs = shader(GL_VERTEX_SHADER,
        "attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
        "uniform mat4 u_mvp; varying vec4 v_color; varying vec2 v_uv;\n"
        "void main() { gl_Position = u_mvp * a_position; v_color = a_color; v_uv = a_texCoord; }\n");
    GLuint fs = shader(GL_FRAGMENT_SHADER,
        "precision lowp float; varying vec4 v_color; varying vec2 v_uv; uniform sampler2D u_texture;\n"
        "void main() { gl_FragColor = v_color * texture2D(u_texture, v_uv); }\n");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    glUseProgram(program);
    const float mvp[16] = {2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1.0f / 1024, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<unsigned char> texels(4 * 4 * 4, 0xFF);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // 16-bit indices while they reach, as the engine's atlas uses them.
    const bool wide = n > 16384;
    std::vector<Vertex> quads(static_cast<size_t>(n) * 4);
    std::vector<GLuint> indices(static_cast<size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
        const GLuint b = static_cast<GLuint>(i) * 4;
        GLuint* q = &indices[static_cast<size_t>(i) * 6];
        q[0] = b; q[1] = b + 1; q[2] = b + 2; q[3] = b + 3; q[4] = b + 2; q[5] = b + 1;
        Vertex* v = &quads[static_cast<size_t>(i) * 4];
        const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (int k = 0; k < 4; ++k) {
            v[k] = Vertex{0, 0, 0, 255, 255, 255, 255, uv[k][0], uv[k][1]};
        }
    }
    const std::vector<GLushort> shortIndices(indices.begin(), indices.end());
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    if (wide) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(GLushort)),
                     shortIndices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);

    Mover mover(n);
    const auto frame = [&] {
        for (int i = 0; i < n; ++i) {
            mover.step(i);
            Vertex* v = &quads[static_cast<size_t>(i) * 4];
            const float x1 = mover.x[i] - 2, x2 = mover.x[i] + 2;
            const float y1 = mover.y[i] - 2, y2 = mover.y[i] + 2;
            v[0].x = x1; v[0].y = y2;  // top-left
            v[1].x = x1; v[1].y = y1;  // bottom-left
            v[2].x = x2; v[2].y = y2;  // top-right
            v[3].x = x2; v[3].y = y1;  // bottom-right
        }
        glClear(clearBits);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(Vertex)), quads.data(),
                     GL_DYNAMIC_DRAW);
        glDrawElements(GL_TRIANGLES, n * 6, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        surface->swapBuffers();
    };
    const Figures f = measure(frame, seconds);
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &texture);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    return f;
}

// --- the engine -------------------------------------------------------------------------------

/** The director on a 960x640 headless surface with a 4x4 white texture in the texture cache. */
class EngineHost
{
public:
    EngineHost()
        : m_director(kWidth, kHeight, kDt)
    {
        if (!m_director.ok()) return;
        std::vector<unsigned char> texels(4 * 4 * 4, 0xFF);
        CCImage* image = new CCImage();
        image->initWithImageData(texels.data(), static_cast<int>(texels.size()), kFmtRawData, 4, 4, 8);
        m_texture = CCTextureCache::sharedTextureCache()->addUIImage(image, kTextureKey);
        image->release();
    }

    bool ok() const { return m_texture != nullptr; }
    CCTexture2D* texture() const { return m_texture; }
    void frame() { m_director.frame(); }

private:
    bench::HeadlessDirector m_director;
    CCTexture2D* m_texture = nullptr;
};

Figures engineFromCpp(int n, double seconds)
{
    EngineHost host;
    if (!host.ok()) return {};
    CCScene* scene = CCScene::create();
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(host.texture(), static_cast<unsigned>(n));
    scene->addChild(batch);
    Mover mover(n);
    std::vector<CCSprite*> sprites(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        sprites[i] = CCSprite::createWithTexture(host.texture());
        sprites[i]->setPosition(CCPoint(mover.x[i], mover.y[i]));
        batch->addChild(sprites[i]);
    }
    CCDirector::sharedDirector()->runWithScene(scene);
    return measure([&] {
        for (int i = 0; i < n; ++i) {
            mover.step(i);
            sprites[i]->setPosition(CCPoint(mover.x[i], mover.y[i]));
        }
        host.frame();
    }, seconds);
}

Figures engineFromLua(int n, double seconds)
{
    EngineHost host;
    if (!host.ok()) return {};
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    lua_State* L = engine->getLuaStack()->getLuaState();
    lua_pushinteger(L, n);
    lua_setglobal(L, "SPRITE_COUNT");
    if (engine->executeString(kLuaGame) != 0) {
        std::fprintf(stderr, "the Lua side did not start\n");
        return {};
    }
    return measure([&] { host.frame(); }, seconds);
}

// The engine logs to standard output while it starts and stops: the table is kept and printed
// whole at the end, each row also going to standard error as it is measured.
std::string g_table;

void printRow(int n, const char* side, const Figures& f, const Figures* floor)
{
    char row[256];
    int len = std::snprintf(row, sizeof(row), "%7d  %-34s %9.3f %9.3f %9.3f", n, side, f.wallMs, f.cpuMs,
                            f.mainCpuMs);
    if (floor && floor->wallMs > 0 && len > 0) {
        std::snprintf(row + len, sizeof(row) - static_cast<size_t>(len), "   %6.3fx %9.1f %9.1f",
                      f.wallMs / floor->wallMs, (f.wallMs - floor->wallMs) * 1e6 / n,
                      (f.mainCpuMs - floor->mainCpuMs) * 1e6 / n);
    }
    g_table += row;
    g_table += '\n';
    std::fprintf(stderr, "%s\n", row);
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof(cpus), &cpus);
    char head[512];
    std::snprintf(head, sizeof(head),
                  "%dx%d headless, LP_NUM_THREADS=%s, %d CPUs, %.1f s per case, best of 3 rounds\n"
                  "ms per frame: wall, process CPU, main-thread CPU; against the floor (colour, depth and "
                  "stencil cleared): ratio of wall, wall ns per sprite, main-thread CPU ns per sprite\n"
                  "%7s  %-34s %9s %9s %9s   %7s %9s %9s\n",
                  kWidth, kHeight, std::getenv("LP_NUM_THREADS"), CPU_COUNT(&cpus), seconds, "N", "side", "wall",
                  "cpu", "main", "x floor", "ns wall", "ns main");
    g_table = head;
    const GLbitfield colour = GL_COLOR_BUFFER_BIT;
    const GLbitfield depth = colour | GL_DEPTH_BUFFER_BIT;
    const GLbitfield all = depth | GL_STENCIL_BUFFER_BIT;
    const int onlyN = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::string onlySide = argc > 3 ? argv[3] : "";
    struct Case
    {
        const char* side;
        const char* name;
        std::function<Figures(int, double)> run;
    };
    const std::vector<Case> cases = {
        {"floor", "floor, colour+depth+stencil clear", [&](int n, double t) { return floorRun(n, all, t); }},
        {"floor", "floor, colour+depth clear", [&](int n, double t) { return floorRun(n, depth, t); }},
        {"floor", "floor, colour clear", [&](int n, double t) { return floorRun(n, colour, t); }},
        {"cpp", "engine, moved from C++", engineFromCpp},
        {"lua", "engine, moved from Lua", engineFromLua},
    };
    // The cases take turns over a few rounds and each keeps its best round, so that a burst of
    // load from elsewhere on the machine does not land on one side only.
    const int rounds = 3;
    for (int n : {1000, 10000, 50000}) {
        if (onlyN && n != onlyN) continue;
        std::vector<Figures> best(cases.size());
        for (int round = 0; round < rounds; ++round) {
            for (size_t c = 0; c < cases.size(); ++c) {
                if (!onlySide.empty() && onlySide != cases[c].side) continue;
                const Figures f = cases[c].run(n, seconds / rounds);
                Figures& b = best[c];
                if (round == 0 || f.wallMs < b.wallMs) b.wallMs = f.wallMs;
                if (round == 0 || f.cpuMs < b.cpuMs) b.cpuMs = f.cpuMs;
                if (round == 0 || f.mainCpuMs < b.mainCpuMs) b.mainCpuMs = f.mainCpuMs;
            }
        }
        for (size_t c = 0; c < cases.size(); ++c) {
            if (!onlySide.empty() && onlySide != cases[c].side) continue;
            printRow(n, cases[c].name, best[c], c == 0 ? nullptr : &best[0]);
        }
    }
    std::printf("\n%s", g_table.c_str());
    return 0;
}
