/*
 * Resolves the encoder's functions into one process-wide table, sharing one error text.
 */
#include "gfx/chafa_library.h"

#include "gfx/shared_library.h"

namespace etudes::gfx {

namespace {

std::string g_error;

const ChafaApi* load_once() {
  static ChafaApi api;
  const bool loaded = load_functions(kChafaLibrary, [](void* library) {
#define ETUDES_CHAFA_FIND(name) \
  if (!find_function(library, kChafaLibrary, #name, &api.name, &g_error)) return false;
    // The first name not found ends the lookups, leaving the table partly filled.
    ETUDES_CHAFA_FUNCTIONS(ETUDES_CHAFA_FIND)
#undef ETUDES_CHAFA_FIND
    return true;
  }, &g_error);
  // Hides a partly filled table.
  return loaded ? &api : nullptr;
}

}  // namespace

// A failure is kept too: later calls don't retry.
const ChafaApi* load_chafa() {
  static const ChafaApi* api = load_once();
  return api;
}

const std::string& chafa_load_error() { return g_error; }

}  // namespace etudes::gfx
