#include "common/terminal.h"

#include <gtest/gtest.h>

#include <vector>

namespace etudes {
namespace {

// Feeds the bytes in the given pieces (as separate reads from the terminal)
// and returns the keys; `then_timeout` lets the escape wait run out at the
// end.
std::string decode(const std::vector<std::string>& pieces, bool utf8 = false, bool then_timeout = false) {
  KeyDecoder decoder(utf8);
  std::string keys;
  for (const auto& piece : pieces) decoder.feed(piece, &keys);
  if (then_timeout) decoder.timeout(&keys);
  return keys;
}

TEST(KeyDecoder, KeySequencesAreDropped) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D"},
      {"arrows in application mode", "\x1bOA\x1bOD"},
      {"F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS"},
      {"F5 and F12", "\x1b[15~\x1b[24~"},
      {"Home, End, Insert, Delete, PgUp", "\x1b[H\x1b[F\x1b[2~\x1b[3~\x1b[5~"},
      {"with modifiers", "\x1b[1;5C\x1b[1;2P\x1bO2P"},
      {"console F1", "\x1b[[A\x1b[[E"},
      {"Alt and a key", "\x1bx\x1b\x7f\x1b\r"},
      {"Alt and an arrow", "\x1b\x1b[A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode({"a" + c.bytes + "b"}), "ab") << c.name;
    EXPECT_FALSE([&] {
      KeyDecoder d(false);
      std::string keys;
      d.feed(c.bytes, &keys);
      return d.pending();
    }()) << c.name;
  }
}

TEST(KeyDecoder, SequencesSplitAcrossReadsAreStillDropped) {
  EXPECT_EQ(decode({"a\x1b", "[", "1;5", "C", "b"}), "ab");
  EXPECT_EQ(decode({"\x1b", "OP"}), "");
  EXPECT_EQ(decode({"\x1b\x1b", "[A", "z"}), "z");
}

TEST(KeyDecoder, ALoneEscIsTheEscKeyOnlyAfterTheWait) {
  KeyDecoder decoder(false);
  std::string keys;
  decoder.feed("ab\x1b", &keys);
  EXPECT_EQ(keys, "ab");
  EXPECT_TRUE(decoder.pending());
  decoder.timeout(&keys);
  EXPECT_EQ(keys, "ab\x1b");
  EXPECT_FALSE(decoder.pending());
  decoder.feed("c", &keys);
  EXPECT_EQ(keys, "ab\x1b" "c");
  // Esc pressed twice before the wait ran out is still Esc.
  EXPECT_EQ(decode({"\x1b\x1b"}, false, true), "\x1b");
  // An unfinished sequence is dropped when the wait runs out.
  EXPECT_EQ(decode({"x\x1b["}, false, true), "x");
}

TEST(KeyDecoder, ControlBytesInsideASequenceCountOnTheirOwn) {
  // A broken-off sequence: the Enter after "ESC [" is still Enter.
  EXPECT_EQ(decode({"\x1b[\r"}), "\r");
  EXPECT_EQ(decode({"\x1b[1\x08z"}), "\bz");
}

TEST(KeyDecoder, Utf8BecomesCodePage866) {
  // "Дом" typed in pieces, a character split between reads.
  EXPECT_EQ(decode({"\xd0\x94\xd0", "\xbe\xd0\xbc"}, true), "\x84\xae\xac");
  // A character the code page lacks.
  EXPECT_EQ(decode({"\xe2\x82\xac"}, true), "?");
  // Alt with a Cyrillic letter is dropped whole.
  EXPECT_EQ(decode({"a\x1b\xd0\x94" "b"}, true), "ab");
  // Without UTF-8 the bytes pass unchanged.
  EXPECT_EQ(decode({"\x84\xae"}, false), "\x84\xae");
}

}  // namespace
}  // namespace etudes
