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

// Prints "Exiting with exit status '%i'. Function %s, at file %s:%i" to standard
// error and ends the process with that status through fatal_exit. The place is the
// caller's own source file (relative to the project) and line, unless a caller that
// reports for another place passes that one.
[[noreturn]] void exit_with_error_location(const char* function, int status, const char* file = __builtin_FILE(),
                                           int line = __builtin_LINE());

}  // namespace platform
