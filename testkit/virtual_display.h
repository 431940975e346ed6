// A virtual X display for the window tests: starts Xvfb on a free display
// number and stops it again. available() is false when Xvfb is not
// installed or does not start, and the tests then skip.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>

namespace etudes::testkit {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      int null_fd = ::open("/dev/null", O_RDWR);
      ::dup2(null_fd, 0);
      ::dup2(null_fd, 1);
      ::dup2(null_fd, 2);
      std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      return;
    }
    // Xvfb writes the display number and a line end once it accepts clients.
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool available() const { return !display_.empty(); }
  // The value for DISPLAY, e.g. ":3".
  const std::string& display() const { return display_; }
  // The environment of a program run that shows its screen in a window on
  // this display. A test built with ETUDES_WINDOW_LEAK_SUPPRESSIONS (a file
  // of leak check suppressions) passes it on to the program, for the leaks
  // of the display libraries under the address sanitizer.
  std::map<std::string, std::string> window_env() const {
    std::map<std::string, std::string> env{{"ETUDES_SCREEN", "window"}, {"DISPLAY", display_}};
#ifdef ETUDES_WINDOW_LEAK_SUPPRESSIONS
    env["LSAN_OPTIONS"] = std::string("suppressions=") + ETUDES_WINDOW_LEAK_SUPPRESSIONS;
#endif
    return env;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace etudes::testkit
