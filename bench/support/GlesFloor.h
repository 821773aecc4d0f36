#ifndef LANTERN_BENCH_SUPPORT_GLESFLOOR_H
#define LANTERN_BENCH_SUPPORT_GLESFLOOR_H

// What the bare GL ES 2.0 reference programs share (header only, free of the engine): the
// engine's vertex layout, its textured-quad program, and a current context on a surfaceless
// pbuffer of the engine's headless config.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <vector>

#include "support/EglPbufferConfig.h"

namespace lantern {
namespace bench {

struct FloorVertex
{
    float x, y, z;
    unsigned char r, g, b, a;
    float u, v;
};
static_assert(sizeof(FloorVertex) == 24, "the engine's vertex layout");

struct FloorContext
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

/** A current GL ES 2.0 context on a width x height pbuffer; false, with a line on stderr, when
 *  there is none. */
inline bool openFloorContext(int width, int height, FloorContext& c)
{
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    c.display = getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                                   : EGL_NO_DISPLAY;
    EGLint major = 0;
    EGLint minor = 0;
    if (c.display == EGL_NO_DISPLAY || !eglInitialize(c.display, &major, &minor))
    {
        std::fprintf(stderr, "cannot initialise the surfaceless EGL display\n");
        return false;
    }
    EGLConfig config = eglBindAPI(EGL_OPENGL_ES_API) ? choosePbufferConfig(c.display) : nullptr;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    c.context = config ? eglCreateContext(c.display, config, EGL_NO_CONTEXT, contextAttribs) : EGL_NO_CONTEXT;
    const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    c.surface = c.context != EGL_NO_CONTEXT ? eglCreatePbufferSurface(c.display, config, size) : EGL_NO_SURFACE;
    if (c.surface == EGL_NO_SURFACE || !eglMakeCurrent(c.display, c.surface, c.surface, c.context))
    {
        std::fprintf(stderr, "cannot create a current GL ES 2.0 pbuffer context\n");
        return false;
    }
    return true;
}

inline void closeFloorContext(FloorContext& c)
{
    eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(c.display, c.surface);
    eglDestroyContext(c.display, c.context);
    eglTerminate(c.display);
}

inline GLuint compileFloorShader(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

/** The engine's textured-quad program (position, colour, texture coordinates at attributes 0,
 *  1 and 2; uniforms u_mvp and u_texture), in use; 0, with a line on stderr, when it does not link. */
inline GLuint useFloorProgram()
{
    static const char* const vertexShader =
        "attribute vec4 a_position;\n"
        "attribute vec4 a_color;\n"
        "attribute vec2 a_texCoord;\n"
        "uniform mat4 u_mvp;\n"
        "varying lowp vec4 v_color;\n"
        "varying mediump vec2 v_texCoord;\n"
        "void main() {\n"
        "  gl_Position = u_mvp * a_position;\n"
        "  v_color = a_color;\n"
        "  v_texCoord = a_texCoord;\n"
        "}\n";
    static const char* const fragmentShader =
        "varying lowp vec4 v_color;\n"
        "varying mediump vec2 v_texCoord;\n"
        "uniform sampler2D u_texture;\n"
        "void main() {\n"
        "  gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n"
        "}\n";
    GLuint program = glCreateProgram();
    glAttachShader(program, compileFloorShader(GL_VERTEX_SHADER, vertexShader));
    glAttachShader(program, compileFloorShader(GL_FRAGMENT_SHADER, fragmentShader));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        std::fprintf(stderr, "cannot link the program\n");
        return 0;
    }
    glUseProgram(program);
    return program;
}

/** The frame state both programs draw with: a size x size texture of one grey level bound,
 *  premultiplied blending, no depth test, the viewport of the surface, a black clear colour. */
inline void prepareFloorFrame(int size, unsigned char level, int width, int height)
{
    const std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4, level);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
}

/** Points the three attributes at FloorVertex records from offset 0 of the bound array buffer. */
inline void pointFloorAttributes()
{
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FloorVertex), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FloorVertex), reinterpret_cast<const void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FloorVertex), reinterpret_cast<const void*>(16));
}

}  // namespace bench
}  // namespace lantern

#endif
