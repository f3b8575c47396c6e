/*
 * Reports a fatal NPC error from a printf-style format, then pauses the thread that called it.
 */
#include "npc_fatal.h"

#include <cstdarg>

#include "system_library/sdk.h"
#include "system_library/thread_stop.h"

namespace game {

void stop_npc_thread(guest::Rdram rdram, const char* format, ...) {
  va_list args;
  va_start(args, format);
  report_thread_stop("npc", format, args);
  va_end(args);
  sdk::pause_self(rdram);
}

}  // namespace game
