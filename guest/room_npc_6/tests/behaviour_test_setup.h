#pragma once

// The set-up the room NPC behaviours' tests share: where the root tests lay out their
// frame, and for the state tests the test's memory from the script on cleared, the
// script owned by the enemy with its NPC id, and the enemy's animation table, each id
// its first one plus its index.

#include <cstdint>

#include "game_data/encounter_records.h"
#include "game_data/script_instance.h"
#include "recomp/guest_record.h"

namespace game::room_npc_6_testing {

// The frame of a behaviour root's tests: the script, its enemy and the enemy's tables,
// the NPC, the behaviour's settings and the script's argument words.
namespace root_layout {
inline constexpr guest::addr_t kScript = 0x80300000;
inline constexpr guest::addr_t kEnemy = 0x80300400;
inline constexpr guest::addr_t kAnimations = 0x80300500;
inline constexpr guest::addr_t kTerritory = 0x80300600;
inline constexpr guest::addr_t kNpc = 0x80300800;
inline constexpr guest::addr_t kSettings = 0x80300C00;
inline constexpr guest::addr_t kArgs = 0x80300D00;
}  // namespace root_layout

inline constexpr int kEnemyAnimations = 16;

// Clears the memory from the script up to `clear_end` and makes the enemy, with NPC id
// `npc_id`, the script's owner.
inline void own_enemy(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, int16_t npc_id,
                      guest::addr_t clear_end) {
  for (guest::addr_t a = script.address(); a < clear_end; a += 4)
    guest::store<uint32_t>(rdram, a, 0);
  script.ownerActorId() = static_cast<int32_t>(enemy.address());
  enemy.npc_id() = npc_id;
}

// The enemy's animation table at `table`: animation i is `first` + i.
inline void set_animations(EnemyRecord enemy, guest::addr_t table, int32_t first) {
  enemy.animations() = table;
  for (int i = 0; i < kEnemyAnimations; ++i)
    enemy.animation(i) = first + i;
}

}  // namespace game::room_npc_6_testing
