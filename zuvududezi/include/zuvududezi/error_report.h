#pragma once

// The two error paths every runtime component uses: telling the user, and ending
// the process with the failing location.

namespace zuvududezi {

// The front end's message callback (an error box); null until registered.
struct ErrorCallbackSet {
  void (*show_message)(const char* text);
};

void register_error_callbacks(const ErrorCallbackSet& callbacks);

// Prints the text and a newline to standard error, then hands it to the message
// callback when one is registered. Returns; the caller decides whether to go on.
void report_error_message(const char* text);

// Prints "Exiting with exit status '%i'. Function %s, at file %s:%i" to standard
// error and ends the process with that status, without running static destructors.
[[noreturn]] void exit_with_error_location(const char* file, int line, const char* function, int status);

}  // namespace zuvududezi
