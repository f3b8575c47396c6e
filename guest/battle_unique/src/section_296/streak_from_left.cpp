// Section 296's power: a streak falling at a random place from the left, ending at the
// depth it started at.

#include "battle_unique/star_powers.h"
#include "calls/boot_core.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kS296StreakVariantLocal = 0;
constexpr float kS296StreakHeight = 200.0f;

}  // namespace

// Random numbers in the order: start x, start z, end x, time.
int32_t battle_move_s296_SpawnRandomStreak(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t sx = -50 - call::random_number(rdram, 200);
  const int32_t sz = call::random_number(rdram, 40);
  const int32_t variant = (script.localWords(kS296StreakVariantLocal) & 3) != 0 ? 2 : 3;
  const int32_t ex = sx + 200 + call::random_number(rdram, 50);
  const int32_t time = call::random_number(rdram, 10) + 7;
  effects::spawn_effect_0f(rdram, variant, static_cast<float>(sx), kS296StreakHeight, static_cast<float>(sz),
                           static_cast<float>(ex), 0.0f, static_cast<float>(sz), static_cast<float>(time));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay296, 0x802A1518, battle_move_s296_SpawnRandomStreak)

}  // namespace game
