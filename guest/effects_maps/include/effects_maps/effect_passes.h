#pragma once

// The effect system's draw passes and its reset: the entries the world render, the
// main list and the game initialisation call. They grow here with the effect system.

#include "guest/function.h"

namespace game {

void draw_effects_world(guest::Rdram rdram);
void draw_effects_ui(guest::Rdram rdram);
void reset_effect_system(guest::Rdram rdram);

}  // namespace game
