#include "wordhist/wordhist.h"

#include "common/stop.h"
#include "common/text_input.h"
#include "common/text_output.h"
#include "wordhist/chart.h"
#include "wordhist/word_count.h"

namespace etudes::wordhist {

int run(Io& io) {
  int error = 0;
  std::unique_ptr<ByteSource> source = io.files.open_read(kTextFile, &error);
  if (!source) runtime_error_stop(error);
  WordCounter counter;
  {
    TextInput text(std::move(source));
    for (std::string_view piece = text.read_chunk(); !piece.empty(); piece = text.read_chunk()) counter.feed(piece);
    text.close();
  }

  std::unique_ptr<ByteSink> sink = io.files.create(kChartFile, &error);
  if (!sink) runtime_error_stop(error);
  TextOutput chart(std::move(sink));
  write_chart(chart, counter.counts());
  chart.close();
  return 0;
}

}  // namespace etudes::wordhist
