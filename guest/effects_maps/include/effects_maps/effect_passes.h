#pragma once

// The effect system's update, draw passes and reset: the entries the game states, the
// world render, the main list and the game initialisation call. They grow here with
// the effect system.

#include "recomp/guest_function.h"

namespace game {

void update_effects_frame(guest::Rdram rdram);
void draw_effects_world(guest::Rdram rdram);
void draw_effects_ui(guest::Rdram rdram);
void reset_effect_system(guest::Rdram rdram);

}  // namespace game
