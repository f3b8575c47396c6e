#pragma once

// The melee guards' tests' scene around a guard laid out by the behaviour-root kit: its
// companion (reach 40, half-arc 30), the camera facing 0, the player far off and no partner
// ability; every room's strike side 90 while the guard faces the camera's way.

#include <gtest/gtest.h>

#include <span>

#include "game_data/camera.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/copy.h"
#include "room_npc_6/zadidi_melee.h"

namespace game::zadidi_melee_scene {

inline constexpr guest::addr_t kCompanion = 0x80301000;
inline constexpr guest::addr_t kPlayer = 0x80301200;

// The companion's lookup: expects the guard's id (4) plus one.
inline EnemyRecord find_companion(guest::Rdram rdram, int32_t id) {
  EXPECT_EQ(id, 5);
  return EnemyRecord(rdram, kCompanion);
}

template <class Copy>
void lay_out(uint8_t* rdram, NpcRecord npc, std::span<const guest::CopyRow<Copy>> copies) {
  npc.yaw() = 0.0f;
  npc.turn_angle() = 0;
  const EnemyRecord companion(rdram, kCompanion);
  companion.vars(kMeleeReachWord) = 40;
  companion.vars(kMeleeArcWord) = 30;
  data::active_camera_index(rdram) = 1;
  cameras(rdram, 1).yaw() = 0.0f;
  player_record_ptr.pointer(rdram) = kPlayer;
  const PlayerRecord player(rdram, kPlayer);
  player.pos_x() = 514.5f, player.pos_y() = -20.0f, player.pos_z() = 3.0f;
  partner_action(rdram).partner_ability_id() = 0;
  for (const auto& row : copies)
    guest::store<double>(rdram, row.values.strike_side, 180.0);
}

// Puts the player at this offset from the guard at (14.5, -20, 3).
inline void place_player(uint8_t* rdram, float dx, float dy, float dz) {
  const PlayerRecord player(rdram, kPlayer);
  player.pos_x() = 14.5f + dx, player.pos_y() = -20.0f + dy, player.pos_z() = 3.0f + dz;
}

}  // namespace game::zadidi_melee_scene
