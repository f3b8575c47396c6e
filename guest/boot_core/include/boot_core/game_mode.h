#pragma once

// The game-mode switch: game modes change only through switch_game_mode, which
// records the id and installs the mode in game-mode slot 0, running its init at once.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<int16_t> current_game_mode{0x800A08F0};

void switch_game_mode(guest::Rdram rdram, int16_t id);
int16_t get_game_mode(guest::Rdram rdram);
void game_mode_noop(guest::Rdram rdram);

}  // namespace game
