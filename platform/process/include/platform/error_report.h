#pragma once

// The two error paths every layer uses: telling the user, and ending the process
// with the place that failed. They sit at the bottom of the build so that the
// runtime, the OS services, the RSP core and the renderer can all use them.

namespace platform {

// The front end's error display (a message box); null until set. Set once on the
// main thread while the program starts.
using ErrorMessageHandler = void (*)(const char* text);
void set_error_message_handler(ErrorMessageHandler handler);

// Prints the text and a newline to standard error, then hands it to the error
// display when one is set. Returns; the caller decides whether to go on.
void report_error_message(const char* text);

// The source file and line a located exit reports. Where the program's report names
// a fixed place (kept when the code moved), the caller holds it as a named constant.
struct ErrorLocation {
  const char* file;
  int line;
};

// Prints "Exiting with exit status '%i'. Function %s, at file %s:%i" to standard
// error and ends the process with that status through fatal_exit.
[[noreturn]] void exit_with_error_location(const char* file, int line, const char* function, int status);
[[noreturn]] inline void exit_with_error_location(const ErrorLocation& location, const char* function, int status) {
  exit_with_error_location(location.file, location.line, function, status);
}

}  // namespace platform
