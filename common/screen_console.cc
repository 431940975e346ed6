#include "common/screen_console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "common/input_wait.h"
#include "common/line_editor.h"
#include "common/stop.h"
#include "common/terminal.h"
#include "common/terminal_caps.h"

namespace etudes {

namespace {

constexpr int kStdin = 0, kStdout = 1;
constexpr int kScreenColumns = 80, kScreenRows = 25;
// How long a key poll that finds nothing waits for a key.
constexpr int kIdlePollMs = 5;

// Standard input as the lines the program reads, one line (with its CR LF)
// per read.
class ScreenInput : public KeyInput {
 public:
  ScreenInput(bool terminal, const TerminalCharset& charset)
      : terminal_(terminal), decoder_(charset) {}

  // The console that shows the echo (and whose output is flushed before a
  // wait).
  void attach(Console* console) { console_ = console; }

  bool ready() override {
    take_typed_ahead_keys();
    return !lines_.empty() || ended_ || !window_keys_.empty() || !keys_.empty() ||
           !partial_.empty() || decoder_.pending() || stdin_readable(0);
  }

  // For KeyPressed: serves the window once (its keys are kept for the next
  // line) and tells whether a key is waiting, waiting briefly when none is.
  bool key_waiting() override {
    if (InputPump* pump = input_pump()) pump->pump(&window_keys_);
    if (ready()) return true;
    return stdin_readable(kIdlePollMs);
  }

 private:
  static bool stdin_readable(int timeout_ms) {
    pollfd p{kStdin, POLLIN, 0};
    return ::poll(&p, 1, timeout_ms) > 0;
  }

  // Fills lines_ with the next line, or ends the input.
  void wait_for_line() override {
    if (console_ != nullptr) console_->flush();
    for (;;) {
      take_typed_ahead_keys();
      edit(&window_keys_);
      if (terminal_) edit(&keys_);
      if (!lines_.empty() || ended_) return;
      std::string window;
      if (decoder_.pending()) {
        if (!wait_briefly(&window)) decoder_.timeout(&keys_);
      } else if (wait_for_input(kStdin, &window)) {
        take_stdin();
      }
      window_keys_ += window;
    }
  }

  // Waits up to kEscapeTimeoutMs for the rest of a key sequence, serving the
  // window; true when standard input has bytes (they are taken).
  bool wait_briefly(std::string* window) {
    if (InputPump* pump = input_pump()) pump->pump(window);
    if (!stdin_readable(kEscapeTimeoutMs)) return false;
    take_stdin();
    return true;
  }

  // Feeds *keys to the line editor until a line ends; the keys after it stay
  // for the next line.
  void edit(std::string* keys) {
    std::string echo;
    std::size_t used = 0;
    while (used < keys->size() && lines_.empty()) {
      if (editor_.feed((*keys)[used++], &echo)) lines_ = editor_.take_line() + "\r\n";
    }
    keys->erase(0, used);
    show(echo);
  }

  // The echo goes to the screen, except while a graphics screen is open.
  void show(const std::string& echo) {
    if (echo.empty() || console_ == nullptr || input_pump() != nullptr) return;
    console_->write(echo);
    console_->flush();
  }

  // Keys typed ahead that a query of the terminal read are taken as if
  // standard input had just given them.
  void take_typed_ahead_keys() {
    if (!terminal_ || !has_typed_ahead()) return;
    decoder_.feed(take_typed_ahead(), &keys_);
  }

  void take_stdin() {
    char block[4096];
    std::size_t got = read_fd(kStdin, block, sizeof block);
    if (got == 0) {
      end_input();
      return;
    }
    std::string_view bytes(block, got);
    if (terminal_) {
      decoder_.feed(bytes, &keys_);
    } else {
      split_lines(bytes);
    }
  }

  // Redirected bytes: each line ends at CR, at LF or at CR LF.
  void split_lines(std::string_view bytes) {
    for (char c : bytes) {
      if (after_cr_ && c == '\n') {
        after_cr_ = false;
        continue;
      }
      after_cr_ = c == '\r';
      if (c == '\r' || c == '\n') {
        lines_ += partial_;
        lines_ += "\r\n";
        partial_.clear();
      } else {
        partial_.push_back(c);
      }
    }
  }

  // The input ended: an unfinished redirected line is the last line.
  void end_input() {
    ended_ = true;
    lines_ += partial_;
    partial_.clear();
  }

  const bool terminal_;
  Console* console_ = nullptr;
  KeyDecoder decoder_;
  LineEditor editor_;
  std::string keys_;         // decoded terminal keys not yet edited
  std::string window_keys_;  // keys typed in the graphics window, not yet edited
  std::string partial_;      // a redirected line without its line end yet
  bool after_cr_ = false;
  bool ended_ = false;
};

}  // namespace

std::size_t KeyInput::read(char* buf, std::size_t n) {
  if (lines_.empty()) wait_for_line();
  const std::size_t end = lines_.find("\r\n");
  const std::size_t k = std::min(n, end == std::string::npos ? lines_.size() : end + 2);
  std::memcpy(buf, lines_.data(), k);
  lines_.erase(0, k);
  return k;
}

KeyConsole::KeyConsole(std::unique_ptr<KeyInput> in, std::unique_ptr<ByteSink> out, bool positions)
    : KeyConsole(in.release(), std::move(out), positions) {}

KeyConsole::KeyConsole(KeyInput* input, std::unique_ptr<ByteSink> out, bool positions)
    : Console(std::unique_ptr<ByteSource>(input), std::move(out)), input_(input), positions_(positions) {}

void KeyConsole::clr_scr() {
  if (positions_) write(kClearScreenSequence);
}

void KeyConsole::goto_xy(int column, int row) {
  if (!positions_) return Console::goto_xy(column, row);
  write(cursor_sequence(column, row));
}

bool KeyConsole::key_pressed() {
  flush();
  notify_wait_begins(WaitKind::kKeyPoll);
  return in().ready() || input_->key_waiting();
}

std::string cursor_sequence(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return {};
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::unique_ptr<Console> make_screen_console() {
  const bool terminal_in = ::isatty(kStdin) != 0 && enter_raw_mode(kStdin);
  const bool terminal_out = stdout_takes_control_sequences();
  auto input = std::make_unique<ScreenInput>(
      terminal_in, terminal_in ? TerminalCharset::of_terminal() : TerminalCharset::cp866());
  ScreenInput* source = input.get();
  auto console = std::make_unique<KeyConsole>(std::move(input), make_stdout_sink(), terminal_out);
  source->attach(console.get());
  if (::isatty(kStdout) != 0) console->flush_output_every(kFlushInterval);
  return console;
}

}  // namespace etudes
