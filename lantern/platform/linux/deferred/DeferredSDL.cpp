// The window and input library, opened when a window is first asked for: a headless run never
// loads it.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

// Passes SDL calls on to the library named by sdlLibrary, covering windows, OpenGL contexts,
// events, text input and software surfaces. SDL_InitSubSystem comes before the window calls, and
// it counts its uses, so two starts need two SDL_QuitSubSystem calls before the subsystem ends.
// For OpenGL the order is attributes, window, context, then drawing and SDL_GL_SwapWindow, because
// attributes set after the window is created do not change it. A window drawn in software uses
// SDL_GetWindowSurface and SDL_UpdateWindowSurface instead, and the two ways must not be mixed on
// one window.
LANTERN_DEFERRED_LIBRARY(sdlLibrary, LANTERN_SONAME_SDL2)

}  // namespace

extern "C" {

// SDL_UpperBlit is listed because SDL_BlitSurface is a macro for it. SDL_PeepEvents does not
// gather new input itself, so SDL_PumpEvents goes first, while SDL_PollEvent pumps on its own.
// SDL_GetWindowWMInfo needs the version field of info filled in beforehand.
// SDL_CreateRGBSurfaceWithFormatFrom borrows the pixels, which must outlive the surface; its pitch
// is in bytes, so 100 pixels of 32 bits with no row padding need 400. The surface from
// SDL_GetWindowSurface belongs to the window and must not be freed; it becomes invalid when the
// window is resized. On a high-density display SDL_GL_GetDrawableSize can exceed
// SDL_GetWindowSize, for example 1600 against 800.
LANTERN_DEFERRED(sdlLibrary, SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags))
LANTERN_DEFERRED(sdlLibrary, void, SDL_DestroyWindow, (SDL_Window * window), (window))
LANTERN_DEFERRED(sdlLibrary, SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window))
LANTERN_DEFERRED(sdlLibrary, void, SDL_GL_DeleteContext, (SDL_GLContext context), (context))
LANTERN_DEFERRED(sdlLibrary, void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h))
LANTERN_DEFERRED(sdlLibrary, void*, SDL_GL_GetProcAddress, (const char* proc), (proc))
LANTERN_DEFERRED(sdlLibrary, int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context))
LANTERN_DEFERRED(sdlLibrary, int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value))
LANTERN_DEFERRED(sdlLibrary, int, SDL_GL_SetSwapInterval, (int interval), (interval))
LANTERN_DEFERRED(sdlLibrary, void, SDL_GL_SwapWindow, (SDL_Window * window), (window))
LANTERN_DEFERRED(sdlLibrary, const char*, SDL_GetError, (void), ())
LANTERN_DEFERRED(sdlLibrary, Uint32, SDL_GetWindowID, (SDL_Window * window), (window))
LANTERN_DEFERRED(sdlLibrary, SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info))
LANTERN_DEFERRED(sdlLibrary, int, SDL_InitSubSystem, (Uint32 flags), (flags))
LANTERN_DEFERRED(sdlLibrary, int, SDL_PollEvent, (SDL_Event * event), (event))
LANTERN_DEFERRED(sdlLibrary, void, SDL_PumpEvents, (void), ())
LANTERN_DEFERRED(sdlLibrary, int, SDL_PeepEvents,
                 (SDL_Event * events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType),
                 (events, numevents, action, minType, maxType))
LANTERN_DEFERRED(sdlLibrary, Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))
LANTERN_DEFERRED(sdlLibrary, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
LANTERN_DEFERRED(sdlLibrary, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
LANTERN_DEFERRED(sdlLibrary, void, SDL_SetTextInputRect, (const SDL_Rect* rect), (rect))
LANTERN_DEFERRED(sdlLibrary, void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
LANTERN_DEFERRED(sdlLibrary, void, SDL_StartTextInput, (void), ())
LANTERN_DEFERRED(sdlLibrary, void, SDL_StopTextInput, (void), ())
LANTERN_DEFERRED(sdlLibrary, Uint32, SDL_WasInit, (Uint32 flags), (flags))
LANTERN_DEFERRED(sdlLibrary, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
                 (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
                 (pixels, width, height, depth, pitch, format))
LANTERN_DEFERRED(sdlLibrary, int, SDL_FillRect, (SDL_Surface * dst, const SDL_Rect* rect, Uint32 color),
                 (dst, rect, color))
LANTERN_DEFERRED(sdlLibrary, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
LANTERN_DEFERRED(sdlLibrary, SDL_GLContext, SDL_GL_GetCurrentContext, (void), ())
LANTERN_DEFERRED(sdlLibrary, SDL_Window*, SDL_GL_GetCurrentWindow, (void), ())
LANTERN_DEFERRED(sdlLibrary, int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect))
LANTERN_DEFERRED(sdlLibrary, int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
LANTERN_DEFERRED(sdlLibrary, void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))
LANTERN_DEFERRED(sdlLibrary, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
LANTERN_DEFERRED(sdlLibrary, SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))
LANTERN_DEFERRED(sdlLibrary, Uint32, SDL_MapRGB, (const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b),
                 (format, r, g, b))
LANTERN_DEFERRED(sdlLibrary, int, SDL_PushEvent, (SDL_Event * event), (event))
LANTERN_DEFERRED(sdlLibrary, void, SDL_RaiseWindow, (SDL_Window * window), (window))
LANTERN_DEFERRED(sdlLibrary, int, SDL_SetSurfaceBlendMode, (SDL_Surface * surface, SDL_BlendMode blendMode),
                 (surface, blendMode))
LANTERN_DEFERRED(sdlLibrary, int, SDL_SetWindowModalFor, (SDL_Window * modal, SDL_Window* parent), (modal, parent))
LANTERN_DEFERRED(sdlLibrary, int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))
LANTERN_DEFERRED(sdlLibrary, int, SDL_UpperBlit,
                 (SDL_Surface * src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect),
                 (src, srcrect, dst, dstrect))

}  // extern "C"
