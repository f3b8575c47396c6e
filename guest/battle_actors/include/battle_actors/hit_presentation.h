#pragma once

// Showing a landed attack: the defence a target's table gives against the attack's
// elements, the damage counts above targets (24 slots, 40 frames each), the hit effect at
// the point of impact, and the action rating above an attacker with its streak of
// repeated top ratings.

#include "data/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr int32_t kDamageCountSlots = 24;
GUEST_DATA(kBattleSection, 0x802938AC, damage_count_effects, guest::GlobalArray<uint32_t, 24>)  // 0: free
GUEST_DATA(kBattleSection, 0x8029390C, damage_count_timers, guest::GlobalArray<int32_t, 24>)

// Attack flag bit 0x8000000: a best defence of 99 becomes 999, any other above 0 becomes 0.
inline constexpr uint32_t kAttackPiercesDefence = 0x8000000;

// 255 when the table gives nothing below it; a null table reads as an empty one.
int32_t defense_for_attack_elements(guest::Rdram rdram, uint32_t ignored, uint32_t table, uint32_t flags);
// `side` nonzero: the count drifts one way, otherwise the other.
void show_damage_count(guest::Rdram rdram, float x, float y, float z, int32_t value, int32_t side);
// Uses slot 0 alone, ending the count it held.
void show_damage_count_single(guest::Rdram rdram, float x, float y, float z, int32_t value, int32_t side);
void btl_tick_damage_counts(guest::Rdram rdram);
// Frees every damage-count slot; a battle starts with them all empty.
void clear_damage_counts(guest::Rdram rdram);
void show_hit_effect(guest::Rdram rdram, BattleActor actor, float x, float y, float z, int32_t damage);
void show_action_rating(guest::Rdram rdram, int32_t rating, BattleActor actor, float x, float y, float z);
void reset_rating_streak(guest::Rdram rdram, BattleActor actor);
void btl_tick_rating_effects(guest::Rdram rdram);

}  // namespace game
