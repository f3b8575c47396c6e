// Section 304's power: star power given back with the abilities' bonuses, straight into
// the player data.

#include "../star_power_gain.h"
#include "battle_unique/star_powers.h"
#include "calls/player_data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int16_t kBonusAbilityA = 128, kBonusAbilityB = 256, kBonusBase = 128;

}  // namespace

// The sum kept in the player data's halfword at each step, as the guest's is.
int32_t battle_move_s304_AddStarPowerWithBonuses(guest::Rdram rdram, ScriptInstance, bool) {
  const PlayerStatsRecord stats = player_stats(rdram);
  if (call::is_ability_active(rdram, kStarPowerAbilityA) != 0)
    stats.star_power() += kBonusAbilityA;
  if (call::is_ability_active(rdram, kStarPowerAbilityB) != 0)
    stats.star_power() += kBonusAbilityB;
  stats.star_power() += kBonusBase;
  if (stats.star_power() >= star_power_cap(rdram))
    stats.star_power() = static_cast<int16_t>(star_power_cap(rdram));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay304, 0x802A1518, battle_move_s304_AddStarPowerWithBonuses)

}  // namespace game
