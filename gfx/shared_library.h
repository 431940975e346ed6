// Opening a shared library at run time and filling a table of its functions
// by name, for the libraries a graphics program needs only on some runs (the
// window library, the picture encoder's).
//
// Contract: load_functions(file, fill, error) opens `file` and calls `fill`
// with its handle; `fill` looks each function up with find_function. It
// returns true when the library opened and `fill` found every function;
// otherwise false, with the reason in *error ("FILE has no NAME" for a missing
// function), and the library is closed again. A loaded library is never
// closed.
#pragma once

#include <functional>
#include <string>

namespace etudes::gfx {

// Points *slot at function `name` of `library` (or of the libraries it
// brings); false, with *error "FILE has no NAME", when there is none.
template <class Function>
bool find_function(void* library, const char* file, const char* name, Function** slot, std::string* error);

bool load_functions(const char* file, const std::function<bool(void* library)>& fill, std::string* error);

// Not for callers: the untyped lookup behind find_function.
void* library_symbol(void* library, const char* file, const char* name, std::string* error);

template <class Function>
bool find_function(void* library, const char* file, const char* name, Function** slot, std::string* error) {
  *slot = reinterpret_cast<Function*>(library_symbol(library, file, name, error));
  return *slot != nullptr;
}

}  // namespace etudes::gfx
