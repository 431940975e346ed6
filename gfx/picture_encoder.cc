#include "gfx/picture_encoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>

#include "gfx/canvas.h"
#include "gfx/chafa_library.h"
#include "gfx/palette.h"

namespace etudes::gfx {

namespace {

constexpr int kWidth = Canvas::kWidth;
constexpr int kHeight = Canvas::kHeight;

// libchafa, loaded by the caller before anything is encoded.
const ChafaApi& chafa() { return *load_chafa(); }

void put_rgb(std::uint8_t* out, std::uint32_t rgb) {
  out[0] = red_of(rgb);
  out[1] = green_of(rgb);
  out[2] = blue_of(rgb);
  out[3] = 255;
}

// Each output pixel the average of the screen pixels it covers (w <= 640,
// h <= 480).
void shrink_into(const std::uint8_t* pixels, int w, int h, RgbaImage* image) {
  for (int oy = 0; oy < h; ++oy) {
    int y0 = oy * kHeight / h;
    int y1 = std::max(y0 + 1, (oy + 1) * kHeight / h);
    for (int ox = 0; ox < w; ++ox) {
      int x0 = ox * kWidth / w;
      int x1 = std::max(x0 + 1, (ox + 1) * kWidth / w);
      int r = 0, g = 0, b = 0;
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = pixels + y * kWidth;
        for (int x = x0; x < x1; ++x) {
          std::uint32_t c = kPalette[row[x] & 15];
          r += red_of(c);
          g += green_of(c);
          b += blue_of(c);
        }
      }
      int n = (y1 - y0) * (x1 - x0);
      std::uint8_t* out = &image->bytes[(static_cast<std::size_t>(oy) * image->width + ox) * 4];
      out[0] = static_cast<std::uint8_t>(r / n);
      out[1] = static_cast<std::uint8_t>(g / n);
      out[2] = static_cast<std::uint8_t>(b / n);
    }
  }
}

// Each screen pixel as a k x k block.
void enlarge_into(const std::uint8_t* pixels, int k, RgbaImage* image) {
  const std::size_t stride = static_cast<std::size_t>(image->width) * 4;
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* row = &image->bytes[static_cast<std::size_t>(y) * k * stride];
    for (int x = 0; x < kWidth; ++x) {
      std::uint32_t c = kPalette[pixels[y * kWidth + x] & 15];
      for (int i = 0; i < k; ++i) put_rgb(row + (static_cast<std::size_t>(x) * k + i) * 4, c);
    }
    for (int i = 1; i < k; ++i) std::memcpy(row + i * stride, row, static_cast<std::size_t>(kWidth) * k * 4);
  }
}

// libchafa splits each picture into batches over its threads and waits for
// the slowest; by default it starts one a processor, whose start-up, and on
// a busy machine the wait for the last one to run, cost more than a picture
// of this size gains from them. Four were the quickest, loaded or not.
void use_few_threads() {
  static const bool once = [] {
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    chafa().chafa_set_n_threads(std::clamp(processors, 1, 4));
    return true;
  }();
  (void)once;
}

// Sequences that frame the images; the encoding itself is libchafa's. The
// kitty image's first and last sequences are given (empty for a band in the
// middle of the image).
ChafaTermInfo* image_term_info(const std::string& kitty_begin, const std::string& kitty_end) {
  ChafaTermInfo* info = chafa().chafa_term_info_new();
  const std::pair<ChafaTermSeq, std::string> seqs[] = {
      {CHAFA_TERM_SEQ_BEGIN_SIXELS, "\x1bP%1;%2;%3q"},
      {CHAFA_TERM_SEQ_END_SIXELS, "\x1b\\"},
      {CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1, kitty_begin},
      {CHAFA_TERM_SEQ_END_KITTY_IMAGE, kitty_end},
      {CHAFA_TERM_SEQ_BEGIN_KITTY_IMAGE_CHUNK, "\x1b_Gm=1;"},
      {CHAFA_TERM_SEQ_END_KITTY_IMAGE_CHUNK, "\x1b\\"},
      {CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE, "\x1b]1337;File=inline=1;width=%1;height=%2;preserveAspectRatio=0:"},
      {CHAFA_TERM_SEQ_END_ITERM2_IMAGE, "\a"},
  };
  for (const auto& [seq, text] : seqs) chafa().chafa_term_info_set_seq(info, seq, text.c_str(), nullptr);
  return info;
}

// The image sequence libchafa prints for `width` x `height` RGBA pixels
// (rows `width` * 4 bytes apart) under `config`, which it takes over.
std::string print_image(ChafaCanvasConfig* config, const std::uint8_t* rgba, int width, int height) {
  ChafaCanvas* canvas = chafa().chafa_canvas_new(config);
  chafa().chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba, width, height, width * 4);
  ChafaTermInfo* info = image_term_info("", "");
  GString* printed = chafa().chafa_canvas_print(canvas, info);
  std::string out(printed->str, printed->len);
  (chafa().g_string_free)(printed, TRUE);
  chafa().chafa_term_info_unref(info);
  chafa().chafa_canvas_unref(canvas);
  chafa().chafa_canvas_config_unref(config);
  return out;
}

ChafaPixelMode pixel_mode(PictureMode mode) {
  switch (mode) {
    case PictureMode::kSixel: return CHAFA_PIXEL_MODE_SIXELS;
    case PictureMode::kKitty: return CHAFA_PIXEL_MODE_KITTY;
    case PictureMode::kIterm: return CHAFA_PIXEL_MODE_ITERM2;
    case PictureMode::kCells: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

ChafaCanvasMode canvas_mode(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kTrue: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColourDepth::k256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColourDepth::k16: break;
  }
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

}  // namespace

RgbaImage picture_rgba(const std::uint8_t* pixels, const Placement& p, PictureMode mode) {
  RgbaImage image;
  if (mode == PictureMode::kSixel) {
    image.width = p.width;
    image.height = (p.height + kSixelBand - 1) / kSixelBand * kSixelBand;
  } else {
    image.width = std::max(p.width, p.columns * p.cell_width);
    image.height = std::max(p.height, p.rows * p.cell_height);
  }
  image.bytes.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  for (std::size_t i = 3; i < image.bytes.size(); i += 4) image.bytes[i] = 255;
  if (p.scale >= 1) {
    enlarge_into(pixels, p.scale, &image);
  } else {
    shrink_into(pixels, p.width, p.height, &image);
  }
  return image;
}

RgbaImage crop(const RgbaImage& image, int x, int y, int w, int h) {
  RgbaImage part;
  part.width = w;
  part.height = h;
  part.bytes.assign(static_cast<std::size_t>(w) * h * 4, 0);
  for (std::size_t i = 3; i < part.bytes.size(); i += 4) part.bytes[i] = 255;
  const int x0 = std::clamp(x, 0, image.width), x1 = std::clamp(x + w, 0, image.width);
  for (int row = 0; row < h; ++row) {
    if (y + row < 0 || y + row >= image.height || x1 <= x0) continue;
    std::memcpy(&part.bytes[(static_cast<std::size_t>(row) * w + (x0 - x)) * 4],
                &image.bytes[(static_cast<std::size_t>(y + row) * image.width + x0) * 4],
                static_cast<std::size_t>(x1 - x0) * 4);
  }
  return part;
}

namespace {

// The kitty image's first sequence: the whole image's format (32 bits a
// pixel) and size, under an id so that the next one replaces it, asking for
// no answer (q=2) and leaving the cursor in place (C=1).
std::string kitty_begin(const RgbaImage& image, int columns, int rows, int kitty_id) {
  return "\x1b_Ga=T,f=32,s=" + std::to_string(image.width) + ",v=" + std::to_string(image.height) +
         ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",i=" + std::to_string(kitty_id) +
         ",q=2,C=1,m=1\x1b\\";
}

constexpr char kKittyEnd[] = "\x1b_Gm=0\x1b\\";

// The cell rows [row0, row1) of a kitty image as libchafa writes them: the
// pixels in chunks.
std::string kitty_strip(const RgbaImage& image, int columns, int rows, int row0, int row1) {
  const int cell_height = image.height / rows;
  ChafaCanvasConfig* config = chafa().chafa_canvas_config_new();
  chafa().chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_KITTY);
  chafa().chafa_canvas_config_set_geometry(config, columns, row1 - row0);
  chafa().chafa_canvas_config_set_cell_geometry(config, image.width / columns, cell_height);
  chafa().chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa().chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  return print_image(config, image.bytes.data() + static_cast<std::size_t>(row0) * cell_height * stride,
                     image.width, (row1 - row0) * cell_height);
}

// A kitty image is its pixels in base64, chunk after chunk, which libchafa
// writes on one thread: bands of cell rows are written side by side, each by
// libchafa, and joined as the chunks of one image (each chunk stands alone).
std::string encode_kitty(const RgbaImage& image, int columns, int rows, int kitty_id) {
  const int bands = std::clamp(rows, 1, 4);
  std::vector<std::string> parts(static_cast<std::size_t>(bands));
  auto write_band = [&](int k) {
    parts[static_cast<std::size_t>(k)] = kitty_strip(image, columns, rows, k * rows / bands, (k + 1) * rows / bands);
  };
  std::vector<std::thread> threads;
  for (int k = 1; k < bands; ++k) threads.emplace_back(write_band, k);
  write_band(0);
  for (std::thread& t : threads) t.join();
  std::string out = kitty_begin(image, columns, rows, kitty_id);
  std::size_t size = out.size() + sizeof kKittyEnd;
  for (const std::string& part : parts) size += part.size();
  out.reserve(size);
  for (const std::string& part : parts) out += part;
  out += kKittyEnd;
  return out;
}

}  // namespace

std::string encode_image(PictureMode mode, const RgbaImage& image, int columns, int rows, int kitty_id) {
  use_few_threads();
  if (mode == PictureMode::kKitty) return encode_kitty(image, columns, rows, kitty_id);
  ChafaCanvasConfig* config = chafa().chafa_canvas_config_new();
  chafa().chafa_canvas_config_set_pixel_mode(config, pixel_mode(mode));
  if (mode == PictureMode::kSixel) {
    // One "cell" a pixel: the image is sent at exactly its size.
    chafa().chafa_canvas_config_set_geometry(config, image.width, image.height);
    chafa().chafa_canvas_config_set_cell_geometry(config, 1, 1);
  } else {
    chafa().chafa_canvas_config_set_geometry(config, columns, rows);
    chafa().chafa_canvas_config_set_cell_geometry(config, image.width / columns, image.height / rows);
  }
  chafa().chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  // The picture's 16 colours as they are: no contrast stretch.
  chafa().chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  // Sixel with the fixed palette of 240 colours, which holds the picture's 16
  // within a few steps (0x55 as 0x5F, 0xAA as 0xAF); a palette made from the
  // picture mixes its rare colours (a one-pixel curve, the labels) into
  // others.
  if (mode == PictureMode::kSixel) chafa().chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_INDEXED_240);
  return print_image(config, image.bytes.data(), image.width, image.height);
}

Mosaic::Mosaic(SymbolSet symbols, ColourDepth depth) : symbols_(symbols), depth_(depth) { use_few_threads(); }

Mosaic::~Mosaic() {
  if (canvas_ != nullptr) chafa().chafa_canvas_unref(canvas_);
  if (config_ != nullptr) chafa().chafa_canvas_config_unref(config_);
}

namespace {

// libchafa's cells are 8 x 8 of its pixels.
constexpr int kDots = 8;

// The picture pixels [from, to) that the dots of a row (or column) cover,
// `dots` of them over `size` picture pixels: each at least one pixel, more
// where the mosaic is smaller than the picture.
std::vector<std::pair<int, int>> dot_spans(int dots, int size) {
  std::vector<std::pair<int, int>> spans(static_cast<std::size_t>(dots));
  for (int i = 0; i < dots; ++i) {
    const int from = i * size / dots;
    spans[static_cast<std::size_t>(i)] = {from, std::max(from + 1, (i + 1) * size / dots)};
  }
  return spans;
}

// The colour index of the picture's rectangle when it has one colour, else -1.
int one_colour(const std::uint8_t* pixels, int x0, int x1, int y0, int y1) {
  const std::uint8_t first = pixels[y0 * kWidth + x0] & 15;
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = pixels + y * kWidth;
    for (int x = x0; x < x1; ++x) {
      if ((row[x] & 15) != first) return -1;
    }
  }
  return first;
}

}  // namespace

void Mosaic::set_geometry(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  dot_columns_ = dot_spans(columns * kDots, kWidth);
  dot_rows_ = dot_spans(rows * kDots, kHeight);
}

// The cell's 8 x 8 dots, each the average of the picture pixels it covers,
// into the packed image at cell `slot`.
void Mosaic::put_cell_dots(const std::uint8_t* pixels, int column, int row, int slot) {
  const std::size_t stride = static_cast<std::size_t>(columns_) * kDots * 4;
  std::uint8_t* out = &rgba_[static_cast<std::size_t>(slot / columns_) * kDots * stride +
                             static_cast<std::size_t>(slot % columns_) * kDots * 4];
  for (int dy = 0; dy < kDots; ++dy, out += stride) {
    const auto [y0, y1] = dot_rows_[static_cast<std::size_t>(row * kDots + dy)];
    for (int dx = 0; dx < kDots; ++dx) {
      const auto [x0, x1] = dot_columns_[static_cast<std::size_t>(column * kDots + dx)];
      int r = 0, g = 0, b = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          const std::uint32_t c = kPalette[pixels[y * kWidth + x] & 15];
          r += red_of(c);
          g += green_of(c);
          b += blue_of(c);
        }
      }
      const int n = (y1 - y0) * (x1 - x0);
      std::uint8_t* dot = out + dx * 4;
      dot[0] = static_cast<std::uint8_t>(r / n);
      dot[1] = static_cast<std::uint8_t>(g / n);
      dot[2] = static_cast<std::uint8_t>(b / n);
      dot[3] = 255;
    }
  }
}

// A canvas `rows` cells high and as wide as the mosaic; kept while the
// packed cells fill as many rows.
void Mosaic::ensure_canvas(int rows) {
  if (canvas_ != nullptr && rows == canvas_rows_ && columns_ == canvas_columns_) return;
  if (canvas_ != nullptr) chafa().chafa_canvas_unref(canvas_);
  if (config_ == nullptr) {
    config_ = chafa().chafa_canvas_config_new();
    chafa().chafa_canvas_config_set_canvas_mode(config_, canvas_mode(depth_));
    chafa().chafa_canvas_config_set_dither_mode(config_, CHAFA_DITHER_MODE_NONE);
    chafa().chafa_canvas_config_set_preprocessing_enabled(config_, FALSE);
    ChafaSymbolMap* map = chafa().chafa_symbol_map_new();
    if (symbols_ == SymbolSet::kHalfBlocks) {
      chafa().chafa_symbol_map_add_by_range(map, 0x2580, 0x2580);  // upper half
      chafa().chafa_symbol_map_add_by_range(map, 0x2584, 0x2584);  // lower half
      chafa().chafa_symbol_map_add_by_range(map, 0x2588, 0x2588);  // full block
      chafa().chafa_symbol_map_add_by_range(map, 0x20, 0x20);
    } else {
      chafa().chafa_symbol_map_add_by_tags(map, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
      chafa().chafa_symbol_map_remove_by_tags(map, CHAFA_SYMBOL_TAG_STIPPLE);
    }
    chafa().chafa_canvas_config_set_symbol_map(config_, map);
    chafa().chafa_symbol_map_unref(map);
  }
  chafa().chafa_canvas_config_set_geometry(config_, columns_, rows);
  canvas_ = chafa().chafa_canvas_new(config_);
  canvas_rows_ = rows;
  canvas_columns_ = columns_;
}

Cell Mosaic::packed_cell(int slot) {
  const int x = slot % columns_, y = slot / columns_;
  Cell cell;
  cell.symbol = chafa().chafa_canvas_get_char_at(canvas_, x, y);
  int fg = 0, bg = 0;
  if (depth_ == ColourDepth::kTrue) {
    chafa().chafa_canvas_get_colors_at(canvas_, x, y, &fg, &bg);
  } else {
    chafa().chafa_canvas_get_raw_colors_at(canvas_, x, y, &fg, &bg);
  }
  cell.fg = static_cast<std::uint32_t>(std::max(fg, 0)) & 0xFFFFFF;
  cell.bg = static_cast<std::uint32_t>(std::max(bg, 0)) & 0xFFFFFF;
  return cell;
}

// Only the cells with more than one colour, and one cell of each colour
// that fills whole cells, go through libchafa, packed one after the other
// into a smaller image: most cells of a drawing are of one colour, and every
// cell of one colour comes out as libchafa makes that colour's cell.
std::vector<Cell> Mosaic::cells(const std::uint8_t* pixels, int columns, int rows) {
  if (columns != columns_ || rows != rows_) set_geometry(columns, rows);
  const std::size_t count = static_cast<std::size_t>(columns) * rows;
  std::vector<int> slot(count);  // a packed cell, or -1 - a colour index
  std::array<int, 16> colour_slot;
  colour_slot.fill(-1);
  int packed = 0;
  for (int row = 0; row < rows; ++row) {
    const int y0 = dot_rows_[static_cast<std::size_t>(row * kDots)].first;
    const int y1 = dot_rows_[static_cast<std::size_t>(row * kDots + kDots - 1)].second;
    for (int column = 0; column < columns; ++column) {
      const int x0 = dot_columns_[static_cast<std::size_t>(column * kDots)].first;
      const int x1 = dot_columns_[static_cast<std::size_t>(column * kDots + kDots - 1)].second;
      const int colour = one_colour(pixels, x0, x1, y0, y1);
      int& s = slot[static_cast<std::size_t>(row) * columns + column];
      if (colour < 0) {
        s = packed++;
      } else {
        s = -1 - colour;
        if (colour_slot[static_cast<std::size_t>(colour)] < 0) colour_slot[static_cast<std::size_t>(colour)] = -2;
      }
    }
  }
  for (int& s : colour_slot) {
    if (s == -2) s = packed++;
  }
  const int packed_rows = (packed + columns - 1) / columns;
  rgba_.assign(static_cast<std::size_t>(columns) * kDots * packed_rows * kDots * 4, 0);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const int s = slot[static_cast<std::size_t>(row) * columns + column];
      if (s >= 0) put_cell_dots(pixels, column, row, s);
    }
  }
  // A cell of one colour: its dots are that colour wherever it is.
  for (std::size_t colour = 0; colour < 16; ++colour) {
    const int s = colour_slot[colour];
    if (s < 0) continue;
    const std::size_t stride = static_cast<std::size_t>(columns) * kDots * 4;
    std::uint8_t* out = &rgba_[static_cast<std::size_t>(s / columns) * kDots * stride +
                               static_cast<std::size_t>(s % columns) * kDots * 4];
    for (int dy = 0; dy < kDots; ++dy, out += stride) {
      for (int dx = 0; dx < kDots; ++dx) put_rgb(out + dx * 4, kPalette[colour]);
    }
  }
  ensure_canvas(packed_rows);
  chafa().chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba_.data(), columns * kDots,
                               packed_rows * kDots, columns * kDots * 4);
  std::array<Cell, 16> colour_cell;
  for (std::size_t colour = 0; colour < 16; ++colour) {
    if (colour_slot[colour] >= 0) colour_cell[colour] = packed_cell(colour_slot[colour]);
  }
  std::vector<Cell> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = slot[i] >= 0 ? packed_cell(slot[i]) : colour_cell[static_cast<std::size_t>(-1 - slot[i])];
  }
  return out;
}

}  // namespace etudes::gfx
