#pragma once

// Abilities granted by equipped badges: every system asks through one query how many
// equipped badges grant an ability.

#include "game_data/player_stats.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr int32_t kAbilityCount = 56;
// Abilities the encounter system tests.
inline constexpr int32_t kAbilityNoFirstStrike = 17;
inline constexpr int32_t kAbilityBeatWeak = 40;
inline constexpr int32_t kAbilityWeakNoStrike = 42;
inline constexpr int32_t kAbilityBeatAll = 45;

int32_t is_ability_active(guest::Rdram rdram, int32_t ability);
// The partner-side query of the battle code: no partner has badge abilities.
int32_t partner_is_ability_active(guest::Rdram rdram, int32_t ability);
// Maximum HP and FP from the base values and the bonus badges (five a badge, at most 75).
void player_refresh_max_hp_fp(guest::Rdram rdram);

}  // namespace game
