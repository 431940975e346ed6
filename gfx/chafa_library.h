// The picture encoder's library, loaded only when a terminal picture is
// first drawn: the libchafa functions the encoder calls, found by name in
// libchafa.so.0 at run time, and the one GLib function it needs to free what
// libchafa returns, found through libchafa (which brings GLib). A program
// that draws offscreen or in a window never loads either, so its start-up
// costs no more than a console program's.
//
// Contract: load_chafa() loads the library on its first call and returns the
// same table on every later one; null when the library or one of the
// functions is missing, with the reason in chafa_load_error(). The library
// is never unloaded.
#pragma once

#include <chafa.h>

#include <string>

namespace etudes::gfx {

// The functions of the table, one X(name) each.
#define ETUDES_CHAFA_FUNCTIONS(X)                \
  X(chafa_canvas_config_new)                     \
  X(chafa_canvas_config_set_canvas_mode)         \
  X(chafa_canvas_config_set_cell_geometry)       \
  X(chafa_canvas_config_set_dither_mode)         \
  X(chafa_canvas_config_set_geometry)            \
  X(chafa_canvas_config_set_pixel_mode)          \
  X(chafa_canvas_config_set_preprocessing_enabled) \
  X(chafa_canvas_config_set_symbol_map)          \
  X(chafa_canvas_config_unref)                   \
  X(chafa_canvas_draw_all_pixels)                \
  X(chafa_canvas_get_char_at)                    \
  X(chafa_canvas_get_colors_at)                  \
  X(chafa_canvas_get_raw_colors_at)              \
  X(chafa_canvas_new)                            \
  X(chafa_canvas_print)                          \
  X(chafa_canvas_unref)                          \
  X(chafa_set_n_threads)                         \
  X(chafa_symbol_map_add_by_range)               \
  X(chafa_symbol_map_add_by_tags)                \
  X(chafa_symbol_map_new)                        \
  X(chafa_symbol_map_remove_by_tags)             \
  X(chafa_symbol_map_unref)                      \
  X(chafa_term_info_new)                         \
  X(chafa_term_info_set_seq)                     \
  X(chafa_term_info_unref)                       \
  X(g_string_free)

struct ChafaApi {
#define ETUDES_CHAFA_MEMBER(name) decltype(&::name) name = nullptr;
  ETUDES_CHAFA_FUNCTIONS(ETUDES_CHAFA_MEMBER)
#undef ETUDES_CHAFA_MEMBER
};

// The file name the library is loaded by (its Debian package: libchafa0).
inline constexpr char kChafaLibrary[] = "libchafa.so.0";

const ChafaApi* load_chafa();
const std::string& chafa_load_error();

}  // namespace etudes::gfx
