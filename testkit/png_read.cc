/*
 * Decodes a PNG through libpng into tightly packed 8-bit RGB rows. The transformations set before
 * the pixels are read bring each colour type to three bytes a pixel. On failure the image may
 * already hold a new size or some of the pixels, so callers must go by the return value.
 */
#include "testkit/png_read.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace etudes::testkit {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool read_png(const std::string& path, RgbImage* image) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  image->rgb.clear();
  // libpng reports errors by jumping back here from any later call. The file and rows are declared
  // before this point, so the return releases them as usual.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_packing(png);
  png_read_update_info(png, info);
  image->width = static_cast<int>(png_get_image_width(png, info));
  image->height = static_cast<int>(png_get_image_height(png, info));
  // Rows must be exactly three bytes a pixel, 1920 for a width of 640, or the row pointers below
  // would not fit.
  if (png_get_rowbytes(png, info) != static_cast<std::size_t>(image->width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  image->rgb.resize(static_cast<std::size_t>(image->width) * image->height * 3);
  rows.resize(static_cast<std::size_t>(image->height));
  for (int y = 0; y < image->height; ++y) {
    // Points into image->rgb, which must not be resized until reading ends.
    rows[static_cast<std::size_t>(y)] = &image->rgb[static_cast<std::size_t>(y) * image->width * 3];
  }
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace etudes::testkit
