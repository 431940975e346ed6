/*
 * Packs one-byte colour indices two to a byte and has libpng write them with the 16-entry palette.
 * The buffers are filled first; a single setjmp point then catches libpng errors from the calls
 * after it, and the unique_ptr closes the file on each way out.
 */
#include "gfx/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "gfx/palette.h"

namespace etudes::gfx {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool write_png(const std::string& path, const std::uint8_t* pixels, int w, int h) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Rows of two pixels per byte, made before the long jump target so that
  // nothing with a destructor is skipped.
  std::vector<png_byte> packed(static_cast<std::size_t>((w + 1) / 2) * h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The mask keeps each index within the 16 palette entries. The left pixel takes the high
      // half of its byte: a row of 5, 6, 7 becomes 0x56, 0x70, with the spare half left zero.
      png_byte v = pixels[static_cast<std::size_t>(y) * w + x] & 15;
      packed[static_cast<std::size_t>(y) * ((w + 1) / 2) + x / 2] |= x % 2 == 0 ? v << 4 : v;
    }
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = &packed[static_cast<std::size_t>(y) * ((w + 1) / 2)];
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    palette[i] = png_color{red_of(kPalette[static_cast<std::size_t>(i)]),
                           green_of(kPalette[static_cast<std::size_t>(i)]),
                           blue_of(kPalette[static_cast<std::size_t>(i)])};
  }
  // With no error handler given above, libpng reports an error by jumping back here, where setjmp
  // then returns non-zero.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 4,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing here brings a late write error into the result, since FileCloser drops what fclose
  // returns.
  return std::fflush(file.get()) == 0;
}

}  // namespace etudes::gfx
