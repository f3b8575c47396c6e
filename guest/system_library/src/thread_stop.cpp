/*
 * Reports on stderr why a guest thread stops, then pauses it; stop_guest_thread collects its
 * variadic arguments for report_thread_stop, which only prints.
 */
#include "system_library/thread_stop.h"

#include <cstdio>

#include "system_library/sdk.h"

namespace game {

void report_thread_stop(const char* system, const char* format, va_list args) {
  std::fprintf(stderr, "[%s] ", system);
  std::vfprintf(stderr, format, args);
  std::fputs("; the thread stops here\n", stderr);
  // Flushed so that the message is out before the caller pauses the thread.
  std::fflush(stderr);
}

void stop_guest_thread(guest::Rdram rdram, const char* system, const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_thread_stop(system, format, args);
  va_end(args);
  sdk::pause_self(rdram);
}

}  // namespace game
