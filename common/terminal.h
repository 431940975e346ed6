// The keyboard side of a terminal: its raw mode, and the decoding of the bytes
// it sends into the keys of the console's line input.
//
// Raw mode: no line editing or echo by the terminal, Enter arrives as CR, and
// Ctrl-S, Ctrl-Q and Ctrl-V arrive as keys (flow control is off); Ctrl-C and
// Ctrl-\ still end the program by signal and Ctrl-Z stops it. Output
// processing is left as it is. The mode the terminal had is put back on
// every way out and before a stop, and raw mode is set again when the
// program continues (through restore.h).
//
// Decoding: the escape sequences that arrow, function and editing keys send
// (ESC [ ..., ESC O ..., ESC [ [ x) and Alt combinations (ESC and a key) are
// dropped as whole keys; an ESC with nothing after it within
// kEscapeTimeoutMs is the Esc key. Typed text in the terminal's character set
// becomes code page 866 ('?' for a character that the code page lacks).
#pragma once

#include <string>
#include <string_view>

#include "common/charset.h"

namespace etudes {

// Puts terminal `fd` in raw mode and registers the restoring of its mode.
// Returns false (and changes nothing) when fd is no terminal.
bool enter_raw_mode(int fd);

// The echo of the terminal at standard input, taken away while a picture is
// shown in the terminal so that typed keys do not land on it. take_echo
// turns the echo off when it is on (a terminal in raw mode has none) and
// notes that it did; give_echo_back turns it on again, only then, and
// take_echo_again off again (for a stop and a continue, async-signal-safe);
// drop_echo forgets the note once the echo is back for good.
void take_echo();
void give_echo_back();
void take_echo_again();
void drop_echo();

// For a round of questions to the terminal `fd`: line editing and echo off
// (the answers must be readable at once and must not be echoed), reads that
// return at once, and the mode put back by leave_quiet_mode, or by the ways
// out when a signal comes first. False (nothing changed) when fd is no
// terminal.
bool enter_quiet_mode(int fd);
void leave_quiet_mode();

// How long an ESC waits for the rest of a key sequence.
constexpr int kEscapeTimeoutMs = 50;

class KeyDecoder {
 public:
  // Typed text in `charset`, turned into code page 866.
  explicit KeyDecoder(const TerminalCharset& charset)
      : utf8_(charset.is_utf8()), decoder_(charset) {}
  // Typed text in UTF-8, or code page 866 bytes as they come.
  explicit KeyDecoder(bool utf8)
      : KeyDecoder(utf8 ? TerminalCharset::utf8() : TerminalCharset::cp866()) {}

  // Takes bytes from the terminal and appends the keys they make to *keys:
  // code page 866 characters and control codes, '\r' for Enter, 27 for Esc.
  void feed(std::string_view bytes, std::string* keys);
  // Whether a key sequence has begun and awaits more bytes.
  bool pending() const { return state_ != State::kGround; }
  // No more bytes came within kEscapeTimeoutMs: a lone ESC is the Esc key, an
  // unfinished sequence is dropped.
  void timeout(std::string* keys);

 private:
  enum class State {
    kGround,      // between keys
    kEscape,      // after ESC
    kAltEscape,   // after ESC ESC (Alt with a key that sends a sequence)
    kCsi,         // after ESC [
    kCsiBracket,  // after ESC [ [ (function keys of some consoles)
    kSs3,         // after ESC O
    kAltText,     // after ESC and the first byte of a UTF-8 character
  };

  void feed_byte(unsigned char b, std::string* keys);
  void after_escape(unsigned char b);
  void in_sequence(unsigned char b, std::string* keys);
  void text_byte(unsigned char b, std::string* keys);

  bool utf8_;
  State state_ = State::kGround;
  bool csi_first_ = false;  // no byte after ESC [ yet
  int alt_text_left_ = 0;   // continuation bytes of an Alt character to drop
  TerminalCharset::Decoder decoder_;
};

}  // namespace etudes
