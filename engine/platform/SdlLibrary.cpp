// SDL2 is opened at run time, the first time a window is asked for: a run without --window loads none of it (nor
// the desktop libraries it pulls in), which takes a good part of the launch off every headless start. The window
// calls SDL as usual; each function it uses is defined here and forwards to the library's own, found on first call.

#include <SDL.h>

#include "engine/platform/RunTimeLibrary.h"

#include <cstring>

namespace {

// Opened at the first call, and kept for the process, as a linked library would be.
engine::RunTimeLibrary& Sdl() {
    static engine::RunTimeLibrary library("libSDL2-2.0.so.0");
    return library;
}

}  // namespace

// A function missing from the library, or no library at all, gives the failure value (SDL_InitSubSystem fails
// first, so nothing else is called).
#define TB_SDL_FORWARD(Result, Name, Params, Args, Failure) ENGINE_FORWARD(Sdl(), Result, Name, Params, Args, Failure)
#define TB_SDL_FORWARD_VOID(Name, Params, Args) ENGINE_FORWARD_VOID(Sdl(), Name, Params, Args)

TB_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
TB_SDL_FORWARD_VOID(SDL_Quit, (void), ())
TB_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
TB_SDL_FORWARD(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags), nullptr)
TB_SDL_FORWARD_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
TB_SDL_FORWARD_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
TB_SDL_FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
TB_SDL_FORWARD(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
               (window, index, flags), nullptr)
TB_SDL_FORWARD_VOID(SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
TB_SDL_FORWARD(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
               (renderer, format, access, w, h), nullptr)
TB_SDL_FORWARD_VOID(SDL_DestroyTexture, (SDL_Texture * texture), (texture))
TB_SDL_FORWARD(int, SDL_LockTexture, (SDL_Texture * texture, const SDL_Rect* rect, void** pixels, int* pitch),
               (texture, rect, pixels, pitch), -1)
TB_SDL_FORWARD_VOID(SDL_UnlockTexture, (SDL_Texture * texture), (texture))
TB_SDL_FORWARD(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
TB_SDL_FORWARD(int, SDL_RenderCopy,
               (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target),
               (renderer, texture, source, target), -1)
TB_SDL_FORWARD_VOID(SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))
TB_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
TB_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
TB_SDL_FORWARD_VOID(SDL_StartTextInput, (void), ())
TB_SDL_FORWARD(char*, SDL_GetClipboardText, (void), (), nullptr)
TB_SDL_FORWARD(int, SDL_SetClipboardText, (const char* text), (text), -1)
TB_SDL_FORWARD_VOID(SDL_free, (void* memory), (memory))

// The reason a call failed: SDL's own, or why the library is not there.
extern "C" const char* SDL_GetError(void) {
    static const auto real = reinterpret_cast<decltype(&::SDL_GetError)>(Sdl().Symbol("SDL_GetError"));
    return real ? real() : Sdl().Error().c_str();
}

// SDL_zero, a macro of SDL's headers, calls SDL's own memset.
extern "C" void* SDL_memset(void* target, int value, size_t length) {
    return std::memset(target, value, length);
}
