#pragma once

// The functions over the records of game_data/room_loading.h.

#include "game_data/room_loading.h"

namespace game {

void load_map_script_overlay(guest::Rdram rdram);
void load_room(guest::Rdram rdram, int16_t area, int16_t room, int16_t load_type);
RoomSetupRecord get_loaded_map_config(guest::Rdram rdram);
// 1 with both indices written when the name is found, else 0 with nothing written.
int32_t find_map_indices_by_name(guest::Rdram rdram, guest::addr_t name, guest::addr_t area, guest::addr_t room);

}  // namespace game
