#include "gfx/chafa_library.h"

#include <dlfcn.h>

namespace etudes::gfx {

namespace {

std::string g_error;

// Fills the table from the library and the libraries it brings (dlsym on
// its handle searches them too); false (with the reason) when one of the
// functions is missing.
bool resolve(void* library, ChafaApi* api) {
#define ETUDES_CHAFA_RESOLVE(name)                                                 \
  api->name = reinterpret_cast<decltype(api->name)>(::dlsym(library, #name));      \
  if (api->name == nullptr) {                                                      \
    g_error = std::string(kChafaLibrary) + " has no " #name;                       \
    return false;                                                                  \
  }
  ETUDES_CHAFA_FUNCTIONS(ETUDES_CHAFA_RESOLVE)
#undef ETUDES_CHAFA_RESOLVE
  return true;
}

const ChafaApi* load_once() {
  void* library = ::dlopen(kChafaLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    g_error = why != nullptr ? why : std::string("cannot load ") + kChafaLibrary;
    return nullptr;
  }
  static ChafaApi api;
  if (!resolve(library, &api)) {
    ::dlclose(library);
    return nullptr;
  }
  return &api;
}

}  // namespace

const ChafaApi* load_chafa() {
  static const ChafaApi* api = load_once();
  return api;
}

const std::string& chafa_load_error() { return g_error; }

}  // namespace etudes::gfx
