// The window library, loaded only when a window is about to open: the SDL
// functions the window screen calls, found by name in libSDL2-2.0.so.0 at
// run time. A program that draws offscreen or in the terminal never loads
// it, so its start-up costs no more than a console program's.
//
// Contract: load_sdl() loads the library on its first call and returns the
// same table on every later one; null when the library or one of the
// functions is missing, with the reason in sdl_load_error(). The library is
// never unloaded.
#pragma once

#include <SDL.h>

#include <string>

namespace etudes::gfx {

// The functions of the table, one X(name) each.
#define ETUDES_SDL_FUNCTIONS(X) \
  X(SDL_CreateRenderer)         \
  X(SDL_CreateTexture)          \
  X(SDL_CreateWindow)           \
  X(SDL_DestroyRenderer)        \
  X(SDL_DestroyTexture)         \
  X(SDL_DestroyWindow)          \
  X(SDL_FlushEvents)            \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_GetError)               \
  X(SDL_GetRendererOutputSize)  \
  X(SDL_HideWindow)             \
  X(SDL_InitSubSystem)          \
  X(SDL_LockTexture)            \
  X(SDL_PollEvent)              \
  X(SDL_PumpEvents)             \
  X(SDL_RaiseWindow)            \
  X(SDL_RenderClear)            \
  X(SDL_RenderCopy)             \
  X(SDL_RenderPresent)          \
  X(SDL_SetHint)                \
  X(SDL_SetHintWithPriority)    \
  X(SDL_SetRenderDrawColor)     \
  X(SDL_SetWindowTitle)         \
  X(SDL_ShowWindow)             \
  X(SDL_StartTextInput)         \
  X(SDL_UnlockTexture)          \
  X(SDL_WasInit)

struct SdlApi {
#define ETUDES_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  ETUDES_SDL_FUNCTIONS(ETUDES_SDL_MEMBER)
#undef ETUDES_SDL_MEMBER
};

// The file name the library is loaded by (its Debian package: libsdl2-2.0-0).
inline constexpr char kSdlLibrary[] = "libSDL2-2.0.so.0";

const SdlApi* load_sdl();
const std::string& sdl_load_error();

}  // namespace etudes::gfx
