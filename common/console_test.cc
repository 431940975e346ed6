// The plain console as a user meets it at a terminal: code page 866 shown in
// the terminal's character set, typed text read back as code page 866, and
// Enter read as CR LF so that the rest of a line can be skipped.
#include "common/console.h"

#include <gtest/gtest.h>

#include "common/charset.h"
#include "testkit/pty_session.h"

namespace etudes {
namespace {

const std::vector<std::string> kLocaleVariables = {"LANG", "LC_ALL", "LC_CTYPE", "LOCPATH"};

struct Case {
  std::string label;
  std::map<std::string, std::string> env;
  std::string charset;  // the set the terminal is to get
  std::string charmap;  // a ru_RU locale to make with localedef first, if any
};

class PlainConsoleAtTheTerminal : public testing::TestWithParam<Case> {};

TEST_P(PlainConsoleAtTheTerminal, ShowsAndReadsTheLocalesCharacterSet) {
  const Case& c = GetParam();
  PtySession::Options options{.path = PLAIN_CONSOLE_PROBE, .env = c.env, .unset_env = kLocaleVariables};
  if (!c.charmap.empty()) {
    std::string dir = test_locale_dir(c.charmap);
    if (dir.empty()) GTEST_SKIP() << "localedef cannot make ru_RU." << c.charmap << " here";
    options.env["LOCPATH"] = dir;
    options.env["LC_ALL"] = "ru_RU." + c.charmap;
  }
  TerminalCharset set(c.charset);
  PtySession session(options);
  ASSERT_TRUE(session.read_until(set.encode("\x97\xa8\xe1\xab\xae: "))) << session.output();  // "Число: "
  session.type("42 " + set.encode("\x84\xa0") + "\r");  // "Да"
  // The rest of the line holds the blank and the two letters as code page
  // 866 bytes, without the line end.
  ASSERT_TRUE(session.read_until("[42][ 20 84 a0 ]")) << session.output();
  session.type("next line\r");
  ASSERT_TRUE(session.read_until("[next line]")) << session.output();
  EXPECT_EQ(session.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, PlainConsoleAtTheTerminal,
    testing::Values(Case{"no_locale_set", {}, "UTF-8"},
                    Case{"c_locale", {{"LC_ALL", "C"}}, "UTF-8"},
                    Case{"posix_locale_in_lang", {{"LANG", "POSIX"}}, "UTF-8"},
                    Case{"c_utf8", {{"LANG", "C.UTF-8"}}, "UTF-8"},
                    Case{"a_locale_the_system_lacks", {{"LANG", "xx_YY.KOI8-R"}}, "UTF-8"},
                    Case{"koi8_r", {}, "KOI8-R", "KOI8-R"},
                    Case{"cp1251", {}, "CP1251", "CP1251"}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace etudes
