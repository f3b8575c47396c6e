#pragma once

// The rocking mechanism the omo rooms share, with what each room has of its own.

#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

struct RockingRoom {
  guest::addr_t model_ids;  // the room's table of model ids
  int32_t models;
  bool sine_of_radians;  // the sine of phase x 3.14 / 180 in radians; else of the phase in degrees
  float sound_x, sound_y, sound_z;
};

int32_t rock_models(guest::Rdram rdram, ScriptInstance script, bool isInitialCall, const RockingRoom& room);

}  // namespace game
