// The typed-line input of the screen console: bytes from a terminal, decoded
// into keys and edited into lines. The input is a UTF-8 switch, piece sizes
// and the bytes typed. The keys must not depend on how the bytes arrive in
// pieces; the editor's line never exceeds 126 characters; and what the echo
// shows (characters, "\b \b" for an erased one, CR LF for Enter) is always
// the line being edited, so a finished line is the one that was on screen.
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "common/line_editor.h"
#include "common/terminal.h"
#include "fuzz/harness.h"

namespace {

using etudes::fuzz::fail;

std::string decode(bool utf8, std::string_view bytes, const std::vector<std::size_t>& pieces) {
  etudes::KeyDecoder decoder(utf8);
  std::string keys;
  std::size_t pos = 0, turn = 0;
  while (pos < bytes.size()) {
    std::size_t n = pieces.empty() ? bytes.size() : pieces[turn++ % pieces.size()];
    n = std::min(n, bytes.size() - pos);
    decoder.feed(bytes.substr(pos, n), &keys);
    pos += n;
  }
  decoder.timeout(&keys);
  if (decoder.pending()) fail("a key sequence still pending after the timeout");
  return keys;
}

// The line on screen after `echo`, which may only add characters, take the
// last one back with "\b \b", or end the line with CR LF.
void show(std::string_view echo, std::string* screen, std::vector<std::string>* finished) {
  for (std::size_t i = 0; i < echo.size(); ++i) {
    if (echo.substr(i, 3) == "\b \b") {
      if (screen->empty()) fail("an erase echoed on an empty line");
      screen->pop_back();
      i += 2;
    } else if (echo.substr(i, 2) == "\r\n") {
      finished->push_back(*screen);
      screen->clear();
      ++i;
    } else if (static_cast<unsigned char>(echo[i]) < 32) {
      fail("a control byte echoed");
    } else {
      screen->push_back(echo[i]);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider fdp(data, size);
  const bool utf8 = fdp.ConsumeBool();
  std::vector<std::size_t> pieces;
  for (int n = fdp.ConsumeIntegralInRange<int>(0, 4); n > 0; --n) {
    pieces.push_back(fdp.ConsumeIntegralInRange<std::size_t>(1, 7));
  }
  const std::string typed = fdp.ConsumeRemainingBytesAsString();

  const std::string keys = decode(utf8, typed, {});
  if (decode(utf8, typed, pieces) != keys) fail("the keys depend on how the bytes arrive");

  etudes::LineEditor editor;
  std::string screen;
  std::vector<std::string> shown;
  for (char key : keys) {
    std::string echo;
    const bool ended = editor.feed(key, &echo);
    show(echo, &screen, &shown);
    if (ended) {
      if (shown.empty() || editor.take_line() != shown.back()) fail("a finished line other than the one shown");
    } else if (editor.current() != screen) {
      fail("the line shown is not the line edited");
    }
    if (editor.current().size() > etudes::LineEditor::kMaxLength) fail("a line longer than 126 characters");
  }
  return 0;
}
