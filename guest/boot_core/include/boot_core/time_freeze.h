#pragma once

// The time-freeze mode (0 to 4), the global switch with which other subsystems pause
// parts of the game: it sets the freeze bits 0x100 to 0x800 of the game flags and
// suspends or resumes script groups.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<uint32_t> time_freeze_mode{0x8009A5D8};

void set_time_freeze_mode(guest::Rdram rdram, int32_t mode);
int32_t get_time_freeze_mode(guest::Rdram rdram);

}  // namespace game
