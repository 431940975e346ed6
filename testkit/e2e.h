// The end-to-end runner shared by every program's tests: runs a built
// program in a scratch directory with given files, standard input and
// environment, and gives back its standard output bytes, exit code and the
// files it left behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace etudes::testkit {

struct Run {
  std::string program;                        // a program name in the bin directory, or an absolute path
  std::string input;                          // standard input bytes
  bool no_stdin = false;                      // standard input closed instead
  std::map<std::string, std::string> files;   // files to create first
  std::vector<std::string> dirs;              // directories to create first
  std::map<std::string, std::string> env;     // variables to set
  std::vector<std::string> unset_env;         // variables to remove
  std::string stdout_path;                    // send standard output to this file
  bool close_stdout = false;                  // standard output closed
  bool broken_pipe_stdout = false;            // standard output a pipe nobody reads
  bool stderr_terminal = false;               // standard error a pseudo-terminal (read back into err)
  std::vector<std::string> args;              // command-line arguments
  std::function<void(const std::string& dir)> prepare;  // more set-up in the dir
  long file_size_limit = -1;                  // RLIMIT_FSIZE in bytes, -1 none
  long memory_limit = -1;                     // RLIMIT_AS in bytes, -1 none
  int user_id = -1;                           // run as this user and group id (from root), -1 as is
  int timeout_seconds = 60;
};

struct Result {
  int exit_code = -1;        // the exit code, or 128 + signal number
  bool timed_out = false;
  std::string out;           // standard output bytes
  std::string err;           // standard error bytes
  std::map<std::string, std::string> files;  // regular files left (name -> bytes)
  std::vector<std::string> dirs;             // directories left
  bool has_file(const std::string& name) const { return files.count(name) != 0; }
};

// The path of a built program.
std::string program_path(const std::string& name);

// Runs the program as described and removes the scratch directory afterwards.
Result run(const Run& run);

// Removes a file, or a directory with everything in it (made writable first).
void remove_tree(const std::string& path);

// The exit code of a wait status, or 128 + the signal that ended the process.
int exit_code_of(int wait_status);

// Waits up to `limit` for child `pid` to end: its exit code as exit_code_of
// gives it, or -1 when it is still running then (it is left running).
int wait_for_exit(pid_t pid, std::chrono::milliseconds limit);

// Code page 866 bytes for a UTF-8 text (tests write messages as they read).
std::string cp866(const std::string& utf8);

// A regular expression for the run-time error stop message with `code`.
std::string runtime_error_pattern(int code);

}  // namespace etudes::testkit
