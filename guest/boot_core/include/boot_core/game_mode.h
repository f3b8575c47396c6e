#pragma once

// The game-mode switch: game modes change only through switch_game_mode, which
// records the id and installs the mode in game-mode slot 0, running its init at once.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x800A08F0, current_game_mode, guest::Global<int16_t>)

void switch_game_mode(guest::Rdram rdram, int16_t id);
int16_t get_game_mode(guest::Rdram rdram);
void game_mode_noop(guest::Rdram rdram);

}  // namespace game
