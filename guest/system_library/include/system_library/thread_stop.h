#pragma once

// A fatal stop of the game: the calling guest thread parks for good. The game stops
// without a word; here the stop first prints one line that says which, so that a
// frozen game can be diagnosed: "[<system>] <what>; the thread stops here".

#include <cstdarg>

#include "recomp/guest_memory.h"

namespace game {

[[noreturn, gnu::format(printf, 3, 4)]] void stop_guest_thread(guest::Rdram rdram, const char* system,
                                                              const char* format, ...);
// The line alone, for a stop of a subsystem's own that takes its arguments as a va_list.
[[gnu::format(printf, 2, 0)]] void report_thread_stop(const char* system, const char* format, va_list args);

}  // namespace game
