#pragma once

// The functions over the records of game_data/si_manager.h.

#include "game_data/si_manager.h"

namespace game {

uint32_t controllers_init(guest::Rdram rdram);
uint32_t si_manager_init(guest::Rdram rdram);
uint32_t si_request(guest::Rdram rdram, int32_t code, uint32_t argument);
void si_manager_stop(guest::Rdram rdram);
void si_manager_restart(guest::Rdram rdram);
void si_manager_thread(guest::Rdram rdram, uint32_t argument);

}  // namespace game
