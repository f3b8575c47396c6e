#pragma once

// What a defeated enemy drops: an item from its weighted list, the encounter's bonus
// item, hearts and flowers by how far HP and FP are below their maximum, and coins; and
// the coin count alone, which the post-battle phase asks for.

#include "game_data/encounter_records.h"
#include "game_data/render_queue.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr int16_t kBonusItem = 0x93;
inline constexpr int16_t kHeartItem = 0x156;
inline constexpr int16_t kCoinItem = 0x157;
inline constexpr int16_t kFlowerItem = 0x15B;
inline constexpr int32_t kDropSpawnKind = 4;
inline constexpr int32_t kMaxCoinDrops = 20;
inline constexpr int32_t kDropShadowSlots = 60;
inline constexpr int32_t kDropRenderBudget = 246;

void spawn_enemy_drops(guest::Rdram rdram, EnemyRecord enemy);
int32_t count_enemy_coin_drops(guest::Rdram rdram, EnemyRecord enemy);

}  // namespace game
