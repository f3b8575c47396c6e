// Section 293's power: star power given back while it is below full.

#include "../star_power_gain.h"
#include "battle_unique/star_powers.h"
#include "calls/player_data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kRefillAbilityABonus = 64, kRefillAbilityBBonus = 128;

// `add` gives the star power; the result for local 0.
template <class Add>
int32_t refill_star_power(guest::Rdram rdram, Add add) {
  if (player_stats(rdram).star_power() >= star_power_cap(rdram))
    return kStarPowerAlreadyFull;
  add();
  return player_stats(rdram).star_power() == star_power_cap(rdram) ? kStarPowerNowFull : kStarPowerStillBelow;
}

}  // namespace

// Each ability counts as often as it is active.
int32_t RefillStarPower(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = kStarPowerStillBelow;
  script.localWords(0) = refill_star_power(rdram, [&] {
    const int32_t amount = kStarPowerHalfUnit +
                           kRefillAbilityABonus * call::is_ability_active(rdram, kStarPowerAbilityA) +
                           kRefillAbilityBBonus * call::is_ability_active(rdram, kStarPowerAbilityB);
    call::player_gauge_add(rdram, amount);
  });
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay293, 0x802A1518, RefillStarPower)

int32_t battle_move_s293_AddStarPower(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = kStarPowerStillBelow;
  script.localWords(0) = refill_star_power(rdram, [&] { call::player_gauge_add(rdram, kStarPowerHalfUnit); });
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay293, 0x802A15B0, battle_move_s293_AddStarPower)

}  // namespace game
