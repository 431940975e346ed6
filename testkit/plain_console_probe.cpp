// For tests: a program on the plain console that asks for a number, reads it
// and the rest of its line, and reports both, the rest as byte values.
#include <cstdio>
#include <string>

#include "common/number_text.h"
#include "common/program.h"

namespace {

int run(etudes::Io& io) {
  etudes::Console& con = io.console;
  con.write("\x97\xa8\xe1\xab\xae: ");  // "Число: "
  etudes::i32 value = con.in().read_int();
  std::string rest = con.in().read_line(255);
  con.in().skip_line();
  std::string hex;
  for (char c : rest) {
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02x", static_cast<unsigned char>(c));
    hex += byte;
  }
  con.write_line("[" + etudes::decimal_text(value) + "][" + hex + " ]");
  std::string next = con.in().read_whole_line(255);
  con.write_line("[" + next + "]");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(run, {"plain_console_probe", "Usage: plain_console_probe\n"}, argc, argv);
}
