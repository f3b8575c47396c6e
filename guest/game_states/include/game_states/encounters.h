#pragma once

// The encounter system's entries that the game initialisation, room loading and the
// game states call. They grow here with the encounter system.

#include "guest/function.h"

namespace game {

// The full reset at game start and in the states that start a fresh field.
void reset_encounter_status(guest::Rdram rdram);
// The reset when a room is loaded.
void reset_encounters_for_room(guest::Rdram rdram);
// One frame of the encounter phases, before the NPCs and the player.
void update_encounters(guest::Rdram rdram);
void draw_encounter_ui(guest::Rdram rdram);
// The pre-battle banner, in the UI pass while the encounter phase is the pre-battle one.
void draw_encounter_banner_layer(guest::Rdram rdram);

}  // namespace game
