/*
 * Wraps dlopen and dlsym, reporting failure as false or null with the reason in *error.
 */
#include "gfx/shared_library.h"

#include <dlfcn.h>

namespace etudes::gfx {

void* library_symbol(void* library, const char* file, const char* name, std::string* error) {
  void* symbol = ::dlsym(library, name);
  if (symbol == nullptr) *error = std::string(file) + " has no " + name;
  return symbol;
}

bool load_functions(const char* file, const std::function<bool(void* library)>& fill, std::string* error) {
  // RTLD_NOW makes an unresolved function fail here rather than at its first call.
  void* library = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    *error = why != nullptr ? why : std::string("cannot load ") + file;
    return false;
  }
  // Pointers stored before fill failed may dangle once the library is closed; callers must not use
  // them.
  if (!fill(library)) {
    ::dlclose(library);
    return false;
  }
  return true;
}

}  // namespace etudes::gfx
