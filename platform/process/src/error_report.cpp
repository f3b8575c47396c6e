#include "platform/error_report.h"

#include <atomic>
#include <cstdio>

#include "platform/fatal_exit.h"

namespace platform {

namespace {
std::atomic<ErrorMessageHandler> message_handler{nullptr};
}

void set_error_message_handler(ErrorMessageHandler handler) { message_handler.store(handler); }

void report_error_message(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  if (ErrorMessageHandler show = message_handler.load())
    show(text);
}

void exit_with_error_location(const char* file, int line, const char* function, int status) {
  std::fprintf(stderr, "Exiting with exit status '%i'. Function %s, at file %s:%i\n", status, function, file, line);
  fatal_exit(status);
}

}  // namespace platform
