// For tests: runs a program on a pseudo-terminal, as if a user sat at a
// terminal, types at it and reads what the terminal would show.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace etudes {

class PtySession {
 public:
  struct Options {
    std::string path;                          // the program to run
    std::vector<std::string> args;             // its arguments
    std::string dir;                           // its working directory ("" for the current one)
    std::map<std::string, std::string> env;    // variables to set
    std::vector<std::string> unset_env;        // variables to remove
    // Run the program as a shell runs a job: in a process group of its own
    // that owns the terminal, under a session leader that waits for it, so
    // that Ctrl-Z (SIGTSTP) really stops it.
    bool job_control = false;
    int columns = 80, rows = 25;               // the terminal's size
  };

  // The terminal starts in the mode a fresh terminal has (line editing,
  // echo), 80 x 25.
  explicit PtySession(const Options& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Sends bytes as typed keys.
  void type(std::string_view keys);
  // Gives the terminal a new size (the program gets SIGWINCH).
  void resize(int columns, int rows);
  // Reads the terminal until `text` appears in the output after position
  // `from`; false when it does not within `seconds`.
  bool read_until(std::string_view text, std::size_t from = 0, int seconds = 10);
  // Everything the program wrote so far (CR LF as the terminal shows it).
  const std::string& output() const { return output_; }
  // Waits for the end of the program (reading its output on the way); its
  // exit code, or 128 + the signal that ended it.
  int wait_exit(int seconds = 10);
  // Waits up to `ms` for the end of the program without reading the terminal
  // (a terminal nobody reads); its exit code as wait_exit gives it, or -1
  // when it has not ended.
  int wait_exit_unread(int ms);
  // The process group that owns the terminal (the program's, in job
  // control), and whether all of it is stopped.
  pid_t foreground_group() const;
  bool job_stopped() const;
  // The terminal's current mode, and the mode it started in.
  termios mode() const;
  const termios& initial_mode() const { return initial_; }
  pid_t pid() const { return pid_; }

 private:
  bool read_some(int timeout_ms);
  static void lead_job();

  pid_t pid_ = -1;
  int master_ = -1;
  termios initial_{};
  std::string output_;
  bool closed_ = false;
};

// The locale ru_RU with the character set `charmap` (KOI8-R, CP1251, ...),
// made by localedef once per test process in a scratch directory: the value
// for LOCPATH, with the locale named "ru_RU.<charmap>" in it. Empty when it
// cannot be made here (no localedef, or no locale sources).
std::string test_locale_dir(const std::string& charmap);

// Whether two terminal modes are the same in every flag and control key.
bool same_mode(const termios& a, const termios& b);

}  // namespace etudes
