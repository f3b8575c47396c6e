#pragma once

// The player data's reset to a new game's values, called by the game initialisation.

#include "recomp/guest_function.h"

namespace game {

void player_data_reset(guest::Rdram rdram);

}  // namespace game
