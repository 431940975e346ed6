// A small program for the screen console's tests: clears the screen, greets
// in code page 866, then reads lines and reports each as "[line]" and its
// length. Some lines are commands: "poll" waits until KeyPressed is true,
// "fail" ends with a run-time error stop, "count" writes the numbers 1 to
// 250 over one another at the top left, one every 2 ms, without reading, then
// "counted", and "quit" ends the run. With redirected
// input, an empty line at the end of the input ends the run too.
#include <unistd.h>

#include <string>

#include "common/program.h"
#include "common/stop.h"

namespace {

int probe(etudes::Io& io) {
  etudes::Console& console = io.console;
  console.clr_scr();
  console.goto_xy(1, 1);
  console.write("\x8f\xe0\xa8\xa2\xa5\xe2");  // "Привет"
  console.write_line();
  for (;;) {
    console.write("> ");
    std::string line = console.in().read_whole_line(255);
    console.write_line("[" + line + "]" + std::to_string(line.size()));
    if (line == "quit") return 0;
    if (line == "fail") etudes::runtime_error_stop(etudes::rt::kInvalidNumber);
    if (line == "count") {
      for (int i = 1; i <= 250; ++i) {
        console.goto_xy(1, 1);
        console.write(std::to_string(i));
        ::usleep(2000);
      }
      console.write_line();
      console.write_line("counted");
    }
    if (line == "poll") {
      while (!console.key_pressed()) {
      }
      console.write_line("pressed");
    }
    // (At a terminal, asking for the end would wait for the next line.)
    if (line.empty() && ::isatty(0) == 0 && console.in().at_end()) {
      console.write_line("end");
      return 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return etudes::program_entry(probe, {"screen_console_probe", "Usage: screen_console_probe\n"}, argc, argv,
                               etudes::ConsoleKind::kScreen);
}
