// How a run ends early. A program ends its run by throwing one of these; the
// program runner (program.h) catches it, writes what is due on the console and
// turns it into the exit code. Nothing else in the system throws, apart from
// the standard library's std::bad_alloc when memory is refused.
#pragma once

#include <cstdint>
#include <string>

namespace etudes {

// The program ends with this exit code; any message was already written.
struct ProgramStop {
  int exit_code;
};

// The run-time error stop: the console shows
// "Runtime error NNN at SSSS:OOOO." and the exit code is NNN.
struct RuntimeErrorStop {
  int code;
  std::uint32_t place;  // offset of the failing call in the executable
  int system_error = 0;  // errno when the stop was raised (the cause of a failed system call)
};

// Error numbers of the run-time error stop.
namespace rt {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kDiskRead = 100;
constexpr int kDiskWrite = 101;
constexpr int kInvalidNumber = 106;
constexpr int kDivisionByZero = 200;
constexpr int kFloatOverflow = 205;
constexpr int kInvalidFloatOp = 207;
constexpr int kOutOfMemory = 203;
}  // namespace rt

// Ends the run with exit code `code` (the message, if any, is already out).
[[noreturn]] void end_program(int code);

// Ends the run with the run-time error stop `code`. The place shown is the
// caller's return address as an offset into the executable.
[[noreturn]] void runtime_error_stop(int code);

// The text the console shows for a run-time error stop, with its CR LF.
std::string runtime_error_text(const RuntimeErrorStop& stop);
// The same text written straight to `fd`, without allocating memory (for
// when there is none left).
void write_runtime_error(int fd, const RuntimeErrorStop& stop);

// A refused memory request ends the run like any failure the program does not
// test itself: std::bad_alloc, caught by the program runner, becomes the
// run-time error stop 203 (out of memory). The handler installed here
// remembers where the request was made; when not even the exception can be
// made, std::terminate writes the same message and ends with 203. Install
// after install_way_out_handlers (restore.h).
void install_out_of_memory_handler();
// The run-time error stop for the last refused memory request.
RuntimeErrorStop out_of_memory_stop();

// The DOS error number for a failed open, create, close or delete.
int dos_error_from_errno(int err);
// The error number for a failed read (100 unless the cause is more specific).
int read_error_from_errno(int err);
// The error number for a failed or short write (101: the disk does not take it).
int write_error_from_errno(int err);

}  // namespace etudes
