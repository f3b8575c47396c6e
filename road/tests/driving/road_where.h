#pragma once

// Where the road is, in words for a stop that was not reached or a check that failed:
// the game state, its sub-state, the frame and the last state function entered, and what
// the state in hand shows (the file menu's page and cursor, the pause menu's page and
// cursor, the battle's states and HP, the speech's printer and the player in the field).

#include <string>

#include "guest/testing/cartridge_writer.h"
#include "road_watch.h"

namespace game::road_test {

std::string where(uint8_t* rdram, guest::addr_t last_state_function, const BattleSeen& battle);

// The current state's step and sub-state: the file menu's states, the room's load and
// the pause keep their own sub-states, the others the game status's.
guest::addr_t current_step(uint8_t* rdram);
int sub_state(uint8_t* rdram);

}  // namespace game::road_test
