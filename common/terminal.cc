#include "common/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "common/restore.h"

namespace etudes {

namespace {

constexpr unsigned char kEsc = 27;

termios g_saved_mode;
termios g_raw_mode;
int g_raw_fd = -1;

// Async-signal-safe: runs on every way out and before a stop.
void restore_mode() {
  if (g_raw_fd >= 0) ::tcsetattr(g_raw_fd, TCSANOW, &g_saved_mode);
}

// Async-signal-safe: runs when the program continues after a stop.
void reenter_raw_mode() {
  if (g_raw_fd >= 0) ::tcsetattr(g_raw_fd, TCSANOW, &g_raw_mode);
}

// Whether take_echo turned the echo off.
volatile sig_atomic_t g_echo_taken = 0;

void set_echo(bool on) {
  termios t;
  if (::tcgetattr(0, &t) != 0) return;
  if (on) {
    t.c_lflag |= ECHO;
  } else {
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  }
  ::tcsetattr(0, TCSANOW, &t);
}

termios g_quiet_saved;
int g_quiet_fd = -1;

// Async-signal-safe: a signal during the round puts the mode back.
void restore_quiet_mode() {
  if (g_quiet_fd >= 0) ::tcsetattr(g_quiet_fd, TCSANOW, &g_quiet_saved);
}

bool is_final_byte(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter_byte(unsigned char b) { return b >= 0x20 && b <= 0x3F; }

// Continuation bytes after a UTF-8 lead byte, or 0 when b leads no character.
int utf8_continuations(unsigned char b) {
  if ((b & 0xE0) == 0xC0) return 1;
  if ((b & 0xF0) == 0xE0) return 2;
  if ((b & 0xF8) == 0xF0) return 3;
  return 0;
}

}  // namespace

bool enter_raw_mode(int fd) {
  termios mode;
  if (::isatty(fd) == 0 || ::tcgetattr(fd, &mode) != 0) return false;
  const bool first = g_raw_fd < 0;
  if (first) g_saved_mode = mode;
  mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  mode.c_lflag |= ISIG;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  g_raw_mode = mode;
  if (first) {
    g_raw_fd = fd;
    add_restorer(restore_mode, reenter_raw_mode);
  }
  return ::tcsetattr(fd, TCSANOW, &mode) == 0;
}

void take_echo() {
  termios t;
  g_echo_taken = ::isatty(0) && ::tcgetattr(0, &t) == 0 && (t.c_lflag & ECHO) != 0;
  if (g_echo_taken != 0) set_echo(false);
}

void give_echo_back() {
  if (g_echo_taken != 0) set_echo(true);
}

void take_echo_again() {
  if (g_echo_taken != 0) set_echo(false);
}

void drop_echo() { g_echo_taken = 0; }

bool enter_quiet_mode(int fd) {
  termios mode;
  if (::tcgetattr(fd, &mode) != 0) return false;
  g_quiet_saved = mode;
  g_quiet_fd = fd;
  add_restorer(restore_quiet_mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &mode);
  return true;
}

void leave_quiet_mode() {
  restore_quiet_mode();
  remove_restorer(restore_quiet_mode);
  g_quiet_fd = -1;
}

void KeyDecoder::feed(std::string_view bytes, std::string* keys) {
  for (char c : bytes) feed_byte(static_cast<unsigned char>(c), keys);
}

void KeyDecoder::timeout(std::string* keys) {
  if (state_ == State::kEscape || state_ == State::kAltEscape) keys->push_back(static_cast<char>(kEsc));
  state_ = State::kGround;
}

void KeyDecoder::feed_byte(unsigned char b, std::string* keys) {
  switch (state_) {
    case State::kGround:
      if (b == kEsc) {
        state_ = State::kEscape;
      } else {
        text_byte(b, keys);
      }
      return;
    case State::kEscape:
    case State::kAltEscape:
      after_escape(b);
      return;
    case State::kAltText:
      if ((b & 0xC0) == 0x80 && --alt_text_left_ > 0) return;
      state_ = State::kGround;
      if ((b & 0xC0) != 0x80) feed_byte(b, keys);  // a broken character ends here
      return;
    default:
      in_sequence(b, keys);
      return;
  }
}

// The byte after ESC (or after ESC ESC): a sequence begins, or it is the key
// of an Alt combination, dropped with it.
void KeyDecoder::after_escape(unsigned char b) {
  if (b == '[') {
    state_ = State::kCsi;
    csi_first_ = true;
  } else if (b == 'O') {
    state_ = State::kSs3;
  } else if (b == kEsc) {
    state_ = State::kAltEscape;
  } else if (utf8_ && utf8_continuations(b) > 0) {
    state_ = State::kAltText;
    alt_text_left_ = utf8_continuations(b);
  } else {
    state_ = State::kGround;
  }
}

// A byte inside ESC [ ..., ESC [ [ x or ESC O ...: parameters go on, a final
// byte ends the key; any other byte breaks the sequence off and counts on its
// own.
void KeyDecoder::in_sequence(unsigned char b, std::string* keys) {
  if (state_ == State::kCsi && csi_first_ && b == '[') {
    csi_first_ = false;
    state_ = State::kCsiBracket;
    return;
  }
  csi_first_ = false;
  if (state_ != State::kCsiBracket && is_parameter_byte(b)) return;
  state_ = State::kGround;
  if (!is_final_byte(b)) feed_byte(b, keys);
}

void KeyDecoder::text_byte(unsigned char b, std::string* keys) {
  const char c = static_cast<char>(b);
  decoder_.decode({&c, 1}, keys);
}

}  // namespace etudes
