// The window and input library, opened when a window is first asked for: a headless run never
// loads it.
#include <SDL.h>

#include "platform/linux/deferred/DeferredSymbol.h"

namespace {

LANTERN_DEFERRED_LIBRARY(sdlLibrary, LANTERN_SONAME_SDL2)

}  // namespace

extern "C" {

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
LANTERN_DEFERRED(sdlLibrary, int, SDL_InitSubSystem, (Uint32 flags), (flags))
LANTERN_DEFERRED(sdlLibrary, int, SDL_PollEvent, (SDL_Event * event), (event))
LANTERN_DEFERRED(sdlLibrary, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
LANTERN_DEFERRED(sdlLibrary, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
LANTERN_DEFERRED(sdlLibrary, int, SDL_ShowMessageBox, (const SDL_MessageBoxData* messageboxdata, int* buttonid),
                 (messageboxdata, buttonid))
LANTERN_DEFERRED(sdlLibrary, void, SDL_SetTextInputRect, (const SDL_Rect* rect), (rect))
LANTERN_DEFERRED(sdlLibrary, void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))
LANTERN_DEFERRED(sdlLibrary, void, SDL_StartTextInput, (void), ())
LANTERN_DEFERRED(sdlLibrary, void, SDL_StopTextInput, (void), ())
LANTERN_DEFERRED(sdlLibrary, Uint32, SDL_WasInit, (Uint32 flags), (flags))

}  // extern "C"
