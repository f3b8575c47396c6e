#pragma once

// The time-freeze mode (0 to 4), the global switch with which other subsystems pause
// parts of the game: it sets the freeze bits 0x100 to 0x800 of the game flags and
// suspends or resumes script groups.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8009A5D8, time_freeze_mode, guest::Global<uint32_t>)

void set_time_freeze_mode(guest::Rdram rdram, int32_t mode);
int32_t get_time_freeze_mode(guest::Rdram rdram);

}  // namespace game
