#include "gfx/sdl_library.h"

#include <dlfcn.h>

namespace etudes::gfx {

namespace {

std::string g_error;

// Fills the table from the library; false (with the reason) when one of the
// functions is missing.
bool resolve(void* library, SdlApi* api) {
#define ETUDES_SDL_RESOLVE(name)                                                   \
  api->name = reinterpret_cast<decltype(api->name)>(::dlsym(library, #name));      \
  if (api->name == nullptr) {                                                      \
    g_error = std::string(kSdlLibrary) + " has no " #name;                         \
    return false;                                                                  \
  }
  ETUDES_SDL_FUNCTIONS(ETUDES_SDL_RESOLVE)
#undef ETUDES_SDL_RESOLVE
  return true;
}

const SdlApi* load_once() {
  void* library = ::dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    g_error = why != nullptr ? why : std::string("cannot load ") + kSdlLibrary;
    return nullptr;
  }
  static SdlApi api;
  if (!resolve(library, &api)) {
    ::dlclose(library);
    return nullptr;
  }
  return &api;
}

}  // namespace

const SdlApi* load_sdl() {
  static const SdlApi* api = load_once();
  return api;
}

const std::string& sdl_load_error() { return g_error; }

}  // namespace etudes::gfx
