#pragma once

// Small steps the carrier and the rider share: the NPC's timer counted down and the NPC
// turned toward the player.

#include "calls/boot_core.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"

namespace game {

// Counts the NPC's timer down; true once it is out (0 or less).
inline bool count_down_timer(NpcRecord npc) {
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return npc.state_timer() <= 0;
}

// The NPC's yaw toward the player on the ground plane.
inline void face_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record_ptr(rdram);
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
}

}  // namespace game
