#include "npc_fatal.h"

#include <cstdarg>
#include <cstdio>

#include "system_library/sdk.h"

namespace game {

void stop_npc_thread(guest::Rdram rdram, const char* format, ...) {
  std::fputs("[npc] ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputs("; the thread stops here\n", stderr);
  std::fflush(stderr);
  sdk::pause_self(rdram);
}

}  // namespace game
