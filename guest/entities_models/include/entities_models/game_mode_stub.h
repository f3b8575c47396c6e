#pragma once

// The empty function that stands in for every missing game-mode slot function.

#include "recomp/guest_function.h"

namespace game {

void game_mode_stub(guest::Rdram rdram);

}  // namespace game
