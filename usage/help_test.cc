// --help, -h and --version of every program: the text on standard output,
// exit code 0, and no file read, created or changed (an output.txt and the
// program's input stay as they were). Any other command line is ignored and
// the program runs as without one.
#include <gtest/gtest.h>

#include <sstream>

#include "testkit/e2e.h"

namespace {

using etudes::testkit::Result;
using Launch = etudes::testkit::Run;

std::vector<std::string> programs() {
  std::vector<std::string> names;
  std::stringstream list(ETUDES_PROGRAM_NAMES);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// Every file a program reads, and an output.txt, each with bytes that no run
// of any program leaves there.
const std::map<std::string, std::string> kBystanders = {
    {"input.txt", "7 9\r\n"}, {"rukzak.dat", "2\r\n1 2\r\n3 4\r\n"},
    {"data-10.txt", "a bb\r\n"}, {"output.txt", "keep me"}, {"res-10.txt", "keep me too"}};

Launch quiet_launch(const std::string& name, std::vector<std::string> args) {
  // A graphics program that ran by mistake must not open a window.
  return {.program = name, .input = "5\r\n", .files = kBystanders,
          .env = {{"ETUDES_SCREEN", "offscreen"}}, .args = std::move(args)};
}

class EveryProgram : public testing::TestWithParam<std::string> {};

TEST_P(EveryProgram, AnswersHelpAndTouchesNothing) {
  for (const char* flag : {"--help", "-h"}) {
    Result r = etudes::testkit::run(quiet_launch(GetParam(), {flag}));
    EXPECT_EQ(r.exit_code, 0) << flag;
    EXPECT_EQ(r.out.rfind("Usage: " + GetParam() + "\n", 0), 0u) << r.out;
    for (const char* part : {"Exit status:\n", "  0  ", "Arguments are ignored", "etudes(7)"}) {
      EXPECT_NE(r.out.find(part), std::string::npos) << flag << " lacks " << part << ":\n" << r.out;
    }
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.files, kBystanders) << flag;
  }
}

TEST_P(EveryProgram, AnswersVersionAndTouchesNothing) {
  Result r = etudes::testkit::run(quiet_launch(GetParam(), {"--version"}));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, GetParam() + " (etudes) " ETUDES_VERSION "\n");
  EXPECT_EQ(r.files, kBystanders);
}

TEST_P(EveryProgram, HelpThatCannotBeWrittenFails) {
  Launch launch = quiet_launch(GetParam(), {"--help"});
  launch.stdout_path = "/dev/full";
  EXPECT_EQ(etudes::testkit::run(launch).exit_code, 1);
}

INSTANTIATE_TEST_SUITE_P(All, EveryProgram, testing::ValuesIn(programs()),
                         [](const auto& info) { return info.param; });

// Only a lone flag is answered: with more arguments, or another one, the
// program runs as if it had none.
TEST(OtherCommandLines, AreIgnored) {
  const std::vector<std::vector<std::string>> lines = {
      {"--help", "x"}, {"-h", "--version"}, {"--helpme"}, {"-v"}, {"input.txt"}, {""}};
  for (const auto& args : lines) {
    Result r = etudes::testkit::run(
        {.program = "cmdrun", .files = {{"input.txt", "+I5F2B5A.\r\n"}}, .args = args});
    EXPECT_EQ(r.exit_code, 0) << args[0];
    EXPECT_EQ(r.out, "See the OUTPUT.TXT\r\n") << args[0];
    EXPECT_EQ(r.files.at("output.txt"), "1") << args[0];
  }
}

}  // namespace
