#pragma once

// The camera target that some action states move with the player themselves.

#include "game_data/camera.h"
#include "game_data/player_record.h"

namespace game::actions {

inline void camera_target_to_player(guest::Rdram rdram, PlayerRecord player) {
  const Vec3f target = cameras(rdram, 0).focus();
  target.x() = player.pos_x().get();
  target.y() = player.pos_y().get();
  target.z() = player.pos_z().get();
}

}  // namespace game::actions
