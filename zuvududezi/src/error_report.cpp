/*
 * Writes error texts to stderr and passes them to the registered message callback, if there is
 * one; an exit with a source location is written to stderr only and then ends the process with the
 * given status.
 */
#include "zuvududezi/error_report.h"

#include <atomic>
#include <cstdio>

#include "platform/fatal_exit.h"

namespace zuvududezi {

namespace {
std::atomic<void (*)(const char*)> message_callback{nullptr};
}

void register_error_callbacks(const ErrorCallbackSet& callbacks) { message_callback.store(callbacks.show_message); }

void report_error_message(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  if (auto* show = message_callback.load())
    show(text);
}

void exit_with_error_location(const char* file, int line, const char* function, int status) {
  std::fprintf(stderr, "Exiting with exit status '%i'. Function %s, at file %s:%i\n", status, function, file, line);
  platform::fatal_exit(status);
}

}  // namespace zuvududezi
