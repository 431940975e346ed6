#include "gfx/area_scale.h"

#include <algorithm>
#include <vector>

namespace etudes::gfx {

namespace {

// The source pixels one output pixel covers along an axis, with their
// weights. Output pixel i covers [i * n, (i + 1) * n) in units of 1/m
// source pixels (n source pixels shrunk to m); source pixel s covers
// [s * m, (s + 1) * m). The weights of one output pixel add up to n.
struct Span {
  int first = 0;
  std::vector<std::uint32_t> weights;
};

std::vector<Span> spans(int n, int m) {
  std::vector<Span> out(static_cast<std::size_t>(m));
  for (int i = 0; i < m; ++i) {
    long begin = static_cast<long>(i) * n;
    long end = begin + n;
    Span& span = out[static_cast<std::size_t>(i)];
    span.first = static_cast<int>(begin / m);
    for (long s = span.first; s * m < end; ++s) {
      long lo = std::max(begin, s * m);
      long hi = std::min(end, (s + 1) * m);
      span.weights.push_back(static_cast<std::uint32_t>(hi - lo));
    }
  }
  return out;
}

struct Sum {
  std::uint32_t r = 0, g = 0, b = 0;
};

}  // namespace

void shrink_by_area(const std::uint32_t* from, int width, int height, std::uint32_t* to, int to_width,
                    int to_height) {
  std::vector<Span> across = spans(width, to_width);
  std::vector<Span> down = spans(height, to_height);
  // Rows shrunk across first; each sum carries the factor `width`.
  std::vector<Sum> narrow(static_cast<std::size_t>(to_width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = from + static_cast<std::size_t>(y) * width;
    Sum* out = &narrow[static_cast<std::size_t>(y) * to_width];
    for (int x = 0; x < to_width; ++x) {
      const Span& span = across[static_cast<std::size_t>(x)];
      Sum sum;
      for (std::size_t k = 0; k < span.weights.size(); ++k) {
        std::uint32_t c = row[static_cast<std::size_t>(span.first) + k];
        std::uint32_t w = span.weights[k];
        sum.r += w * ((c >> 16) & 0xFF);
        sum.g += w * ((c >> 8) & 0xFF);
        sum.b += w * (c & 0xFF);
      }
      out[x] = sum;
    }
  }
  // Then down the columns: the sums carry width * height, the area of an
  // output pixel in units of 1/(to_width * to_height) source pixels.
  std::uint64_t area = static_cast<std::uint64_t>(width) * height;
  auto mean = [&](std::uint64_t sum) { return static_cast<std::uint32_t>((sum + area / 2) / area); };
  for (int y = 0; y < to_height; ++y) {
    const Span& span = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < to_width; ++x) {
      std::uint64_t r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < span.weights.size(); ++k) {
        const Sum& s = narrow[(static_cast<std::size_t>(span.first) + k) * to_width + static_cast<std::size_t>(x)];
        std::uint64_t w = span.weights[k];
        r += w * s.r;
        g += w * s.g;
        b += w * s.b;
      }
      to[static_cast<std::size_t>(y) * to_width + x] = 0xFF000000u | mean(r) << 16 | mean(g) << 8 | mean(b);
    }
  }
}

}  // namespace etudes::gfx
