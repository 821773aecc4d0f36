#include "platform/linux/gl/SDLGLSurface.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>

#include "platform/CCCommon.h"
#include "platform/linux/HostSharedLibrary.h"
#include "platform/linux/gl/GLExtensions.h"
#include "support/ccUTF8.h"

// Last: the X library's header defines names as macros.
#include <SDL_syswm.h>
#include <X11/Xatom.h>

NS_CC_BEGIN

namespace {

void* lookupProc(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

/** Gives an X11 window the icon name a taskbar and an iconified window show: SDL sets only the
 *  window's name. The calls go to the X library that SDL has loaded. */
void setIconName(SDL_Window* window, const std::string& name)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    {
        return;
    }
    static host::HostSharedLibrary x11("libX11.so.6");
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    const auto intern = reinterpret_cast<InternAtom>(x11.symbol("XInternAtom"));
    const auto change = reinterpret_cast<ChangeProperty>(x11.symbol("XChangeProperty"));
    if (!intern || !change)
    {
        CCLog("GL: the window's icon name is not set: %s", x11.error().c_str());
        return;
    }
    Display* display = info.info.x11.display;
    const Window id = info.info.x11.window;
    const Atom utf8 = intern(display, "UTF8_STRING", False);
    bool ascii = true;
    for (unsigned char c : name)
    {
        ascii = ascii && c < 0x80;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(name.data());
    const int length = static_cast<int>(name.size());
    change(display, id, XA_WM_ICON_NAME, ascii ? XA_STRING : utf8, 8, PropModeReplace, text, length);
    change(display, id, intern(display, "_NET_WM_ICON_NAME", False), utf8, 8, PropModeReplace, text, length);
}

std::set<std::string> loadedObjects()
{
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && *info->dlpi_name)
            {
                static_cast<std::set<std::string>*>(data)->insert(info->dlpi_name);
            }
            return 0;
        },
        &names);
    return names;
}

// The GL driver that the window's context loaded (a DRI module, with the libraries it needs)
// would be unloaded with the window's GL library: the allocations it holds to the end would then
// belong to no library, a leak the leak checker cannot name. They stay loaded to the process's end.
void keepLoadedSince(const std::set<std::string>& before)
{
    for (const std::string& name : loadedObjects())
    {
        if (!before.count(name))
        {
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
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

bool SDLGLSurface::startVideo()
{
    // The GL ES context through EGL on X11 too, as on the headless surface: the window needs no
    // desktop GL library (GLX). The environment's SDL_VIDEO_X11_FORCE_EGL still has the last word.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        return true;
    }
    // Left to itself, SDL falls back to an offscreen window when the display does not open.
    std::string drivers;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen)
    {
        for (const auto& display : {std::make_pair("DISPLAY", "x11"), std::make_pair("WAYLAND_DISPLAY", "wayland")})
        {
            const char* value = std::getenv(display.first);
            if (value && *value)
            {
                drivers += (drivers.empty() ? "" : ",") + std::string(display.second);
            }
        }
    }
    if (!drivers.empty())
    {
        setenv("SDL_VIDEODRIVER", drivers.c_str(), 1);
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!drivers.empty())
    {
        unsetenv("SDL_VIDEODRIVER");
    }
    return started;
}

std::string SDLGLSurface::videoError() { return SDL_GetError(); }

bool SDLGLSurface::init(const std::string& title, int width, int height)
{
    if (!startVideo())
    {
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

    const std::set<std::string> loadedBefore = loadedObjects();
    const std::string name = cc_utf8_sanitized(title);
    SDL_Window* window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        CCLog("GL: cannot open a window: %s", SDL_GetError());
        return false;
    }
    m_window = window;
    setIconName(window, name);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        CCLog("GL: cannot create a GL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    m_context = context;
    keepLoadedSince(loadedBefore);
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
