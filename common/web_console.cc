#include "common/web_console.h"

#include <emscripten.h>

#include <cstring>
#include <string>

#include "common/cp866.h"
#include "common/input_wait.h"
#include "common/line_editor.h"
#include "common/restore.h"
#include "common/screen_console.h"
#include "common/stop.h"
#include "common/terminal.h"

// The page side: the worker that runs the program keeps the typed bytes in
// Module.etudesKeys and wakes a waiting program when more arrive.
EM_JS(void, etudes_page_write, (const char* bytes, int length), {
  postMessage({kind : 'out', bytes : HEAPU8.slice(bytes, bytes + length)});
});

EM_JS(int, etudes_page_keys_waiting, (), { return Module.etudesKeys.length; });

EM_JS(int, etudes_page_read_keys, (char* buffer, int capacity), {
  const keys = Module.etudesKeys;
  const n = Math.min(capacity, keys.length);
  for (let i = 0; i < n; i++) HEAPU8[buffer + i] = keys[i];
  keys.splice(0, n);
  return n;
});

// Suspends the program until keys arrive or `wait_ms` passes (-1: no limit).
EM_JS(void, etudes_page_wait_keys, (int wait_ms), {
  return Asyncify.handleSleep(function(wakeUp) {
    let timer = null;
    const wake = function() {
      if (timer !== null) clearTimeout(timer);
      Module.etudesWake = null;
      wakeUp();
    };
    Module.etudesWake = wake;
    if (wait_ms >= 0) timer = setTimeout(wake, wait_ms);
  });
});

namespace etudes {

namespace {

constexpr int kIdlePollMs = 5;
constexpr char kCtrlC = 3;

// The page's terminal: code page 866 shown as UTF-8.
class PageSink : public ByteSink {
 public:
  void write(const char* p, std::size_t n) override {
    std::string text = cp866::to_utf8({p, n});
    etudes_page_write(text.data(), static_cast<int>(text.size()));
  }
};

// The typed keys as the lines the program reads, one line (with its CR LF)
// per read.
class PageInput : public KeyInput {
 public:
  explicit PageInput(bool echo_over_graphics) : echo_over_graphics_(echo_over_graphics) {}

  void attach(Console* console) { console_ = console; }

  bool ready() override {
    take_keys();
    return !lines_.empty() || !keys_.empty() || decoder_.pending();
  }

  // For KeyPressed: whether a key waits, giving the page a few milliseconds
  // for one when none does.
  bool key_waiting() override {
    if (ready()) return true;
    etudes_page_wait_keys(kIdlePollMs);
    return ready();
  }

 private:
  void wait_for_line() override {
    if (console_ != nullptr) console_->flush();
    for (;;) {
      edit();
      if (!lines_.empty()) return;
      if (decoder_.pending()) {
        etudes_page_wait_keys(kEscapeTimeoutMs);
        if (!take_keys()) decoder_.timeout(&keys_);
      } else {
        etudes_page_wait_keys(-1);
        take_keys();
      }
    }
  }

  // Moves the bytes typed on the page through the key decoder; true when
  // there were any.
  bool take_keys() {
    if (etudes_page_keys_waiting() == 0) return false;
    char block[256];
    int got;
    while ((got = etudes_page_read_keys(block, sizeof block)) > 0) {
      decoder_.feed({block, static_cast<std::size_t>(got)}, &keys_);
    }
    return true;
  }

  // Feeds keys to the line editor until a line ends; the keys after it stay
  // for the next line.
  void edit() {
    std::string echo;
    std::size_t used = 0;
    while (used < keys_.size() && lines_.empty()) {
      char key = keys_[used++];
      if (key == kCtrlC) {
        show(echo);
        end_program(kInterruptExitCode);
      }
      if (editor_.feed(key, &echo)) lines_ = editor_.take_line() + "\r\n";
    }
    keys_.erase(0, used);
    show(echo);
  }

  void show(const std::string& echo) {
    if (echo.empty() || console_ == nullptr) return;
    if (!echo_over_graphics_ && input_pump() != nullptr) return;
    console_->write(echo);
    console_->flush();
  }

  const bool echo_over_graphics_;
  Console* console_ = nullptr;
  KeyDecoder decoder_{true};
  LineEditor editor_;
  std::string keys_;   // decoded keys not yet edited
};


}  // namespace

std::unique_ptr<Console> make_web_console(ConsoleKind kind) {
  auto input = std::make_unique<PageInput>(kind == ConsoleKind::kPlain);
  PageInput* source = input.get();
  auto console = std::make_unique<KeyConsole>(std::move(input), std::make_unique<PageSink>(),
                                              kind == ConsoleKind::kScreen);
  source->attach(console.get());
  return console;
}

}  // namespace etudes
