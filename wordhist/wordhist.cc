#include "wordhist/wordhist.h"

#include <cstring>
#include <memory>
#include <utility>

#include "common/stop.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "wordhist/chart.h"
#include "wordhist/parallel_count.h"

namespace etudes::wordhist {

namespace {

// The counts of the text up to its end or its first Ctrl-Z. Each block is
// read whole (fewer, larger pieces to count), but nothing past a Ctrl-Z.
LengthCounts count_words(TextInput& text) {
  return count_in_parallel([&text](char* block, std::size_t size, bool* last) {
    std::size_t filled = 0;
    while (filled < size) {
      const std::size_t got = text.read_bytes(block + filled, size - filled);
      const void* ctrl_z = std::memchr(block + filled, TextInput::kCtrlZ, got);
      if (got == 0 || ctrl_z) {
        *last = true;
        return ctrl_z ? static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - block) : filled;
      }
      filled += got;
    }
    return filled;
  });
}

}  // namespace

int run(Io& io) {
  int error = 0;
  std::unique_ptr<ByteSource> source = io.files.open_read(kTextFile, &error);
  if (!source) runtime_error_stop(error);
  LengthCounts counts;
  {
    TextInput text(std::move(source));
    counts = count_words(text);
    text.close();
  }

  std::unique_ptr<ByteSink> sink = io.files.create(kChartFile, &error);
  if (!sink) runtime_error_stop(error);
  TextOutput chart(std::move(sink));
  write_chart(chart, counts);
  chart.close();
  return 0;
}

}  // namespace etudes::wordhist
