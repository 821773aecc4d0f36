#include "platform/linux/gl/SDLGLSurface.h"

#include <memory>

#include <SDL.h>

#include "platform/CCCommon.h"
#include "platform/linux/gl/GLExtensions.h"

NS_CC_BEGIN

namespace {

void* lookupProc(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

}  // namespace

SDLGLSurface* SDLGLSurface::create(const std::string& title, int width, int height)
{
    std::unique_ptr<SDLGLSurface> surface(new SDLGLSurface());
    if (!surface->init(title, width, height)) {
        return nullptr;
    }
    return surface.release();
}

bool SDLGLSurface::init(const std::string& title, int width, int height)
{
    // The GL ES context through EGL on X11 too, as on the headless surface: the window needs no
    // desktop GL library (GLX). The environment's SDL_VIDEO_X11_FORCE_EGL still has the last word.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        CCLog("GL: cannot start the SDL video system: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        CCLog("GL: cannot open a window: %s", SDL_GetError());
        return false;
    }
    m_window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        CCLog("GL: cannot create a GL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    m_context = context;
    if (!makeCurrent()) {
        return false;
    }
    loadGLExtensions(lookupProc);
    return true;
}

SDLGLSurface::~SDLGLSurface()
{
    if (current() == this) {
        releaseCurrent();
    }
    if (m_context) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
    }
}

bool SDLGLSurface::makeCurrent()
{
    if (!m_window || !m_context) {
        return false;
    }
    if (SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context)) != 0) {
        CCLog("GL: cannot make the window context current: %s", SDL_GetError());
        return false;
    }
    setCurrent(this);
    return true;
}

void SDLGLSurface::releaseCurrent()
{
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), nullptr);
    if (current() == this) {
        setCurrent(nullptr);
    }
}

void SDLGLSurface::swapBuffers()
{
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

void SDLGLSurface::setSwapInterval(int interval)
{
    SDL_GL_SetSwapInterval(interval);
}

bool SDLGLSurface::resize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    SDL_SetWindowSize(static_cast<SDL_Window*>(m_window), width, height);
    return true;
}

int SDLGLSurface::getWidth() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
    return w;
}

int SDLGLSurface::getHeight() const
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_window), &w, &h);
    return h;
}

unsigned int SDLGLSurface::windowId() const
{
    return SDL_GetWindowID(static_cast<SDL_Window*>(m_window));
}

NS_CC_END
