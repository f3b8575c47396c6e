#include "platform/error_report.h"

#include <atomic>
#include <cstdio>

#include "platform/fatal_exit.h"

namespace platform {

namespace {
std::atomic<ErrorMessageHandler> message_handler{nullptr};

// The compiler names a source file relative to the project, or relative to the build
// folder when a compiler cache rewrote its path ("../../vivezuzor/src/pi.cpp"): the
// report names it from the project's top either way.
const char* project_relative(const char* file) {
  for (;;) {
    if (file[0] == '.' && file[1] == '.' && file[2] == '/')
      file += 3;
    else if (file[0] == '.' && file[1] == '/')
      file += 2;
    else
      return file;
  }
}
}  // namespace

void set_error_message_handler(ErrorMessageHandler handler) { message_handler.store(handler); }

void report_error_message(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  if (ErrorMessageHandler show = message_handler.load())
    show(text);
}

void exit_with_error_location(const char* function, int status, const char* file, int line) {
  std::fprintf(stderr, "Exiting with exit status '%i'. Function %s, at file %s:%i\n", status, function,
               project_relative(file), line);
  fatal_exit(status);
}

}  // namespace platform
