/*
 * Expands the function list into lookups that fill one static table; the first outcome is kept, so
 * a failed load is not retried.
 */
#include "gfx/sdl_library.h"

#include "gfx/shared_library.h"

namespace etudes::gfx {

namespace {

std::string g_error;

const SdlApi* load_once() {
  static SdlApi api;
  const bool loaded = load_functions(kSdlLibrary, [](void* library) {
#define ETUDES_SDL_FIND(name) \
  if (!find_function(library, kSdlLibrary, #name, &api.name, &g_error)) return false;
    ETUDES_SDL_FUNCTIONS(ETUDES_SDL_FIND)
#undef ETUDES_SDL_FIND
    return true;
  }, &g_error);
  // A failed fill can leave some pointers set, so the partial table is withheld.
  return loaded ? &api : nullptr;
}

}  // namespace

const SdlApi* load_sdl() {
  static const SdlApi* api = load_once();
  return api;
}

const std::string& sdl_load_error() { return g_error; }

}  // namespace etudes::gfx
