#pragma once

// The tilting board's one body, which each room's function runs with its own values.

#include "game_data/script_instance.h"

namespace game::tilting_board {

struct Board {
  int16_t floor_a, floor_b, third;  // the two floors the player stands on, and a third collider
  int32_t models[3];
  double (*gain_pivot)(guest::Rdram);
  double (*side_pivot)(guest::Rdram);
};

int32_t update(guest::Rdram rdram, const Board& board, ScriptInstance script, bool isInitialCall);

}  // namespace game::tilting_board
