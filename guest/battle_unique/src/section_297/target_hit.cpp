// Section 297's power: two effects at random points, and its hit on a target it can
// reach.

#include "../star_power_targets.h"
#include "battle_unique/star_powers.h"
#include "calls/audio_engine.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "data/battle_unique.h"
#include "game_data/effect_spawn.h"
#include "guest/data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Set once the power has hit; the overlay's own functions read and clear it.
GUEST_DATA(kStarPowerOverlay297, 0x802A2CC0, star_power_297_hit, guest::Global<int32_t>)

constexpr int32_t kHitBonusKind = 4, kHitIconGroup = 3;
constexpr int32_t kHitEvent = 10;
constexpr int32_t kHitBurstKind = 5, kHitBurstLife = 60;
constexpr float kHitBurstScale = 1.0f, kHitBurstFront = 5.0f;
constexpr int32_t kHitSound = 0x2106;
constexpr float kPairScale = 2.0f, kPairSparkleSize = 40.0f;
constexpr int32_t kPairPuffKind = 2, kPairPuffLife = 20, kPairSparkleKind = 4;

struct RandomPoint {
  float x, y, z;
};

// Random numbers in the order x, y, z.
RandomPoint random_stage_point(guest::Rdram rdram) {
  const auto x = static_cast<float>(call::random_number(rdram, 200) - 25);
  const auto y = static_cast<float>(call::random_number(rdram, 120) + 7);
  const auto z = static_cast<float>(call::random_number(rdram, 50) - 25);
  return {x, y, z};
}

}  // namespace

int32_t SpawnRandomEffectPair(guest::Rdram rdram, ScriptInstance, bool) {
  const RandomPoint puff = random_stage_point(rdram);
  effects::spawn_effect_6f(rdram, kPairPuffKind, puff.x, puff.y, puff.z, kPairScale, kPairPuffLife);
  const RandomPoint sparkles = random_stage_point(rdram);
  effects::spawn_sparkles(rdram, kPairSparkleKind, sparkles.x, sparkles.y, sparkles.z, kPairSparkleSize);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay297, 0x802A153C, SpawnRandomEffectPair)

int32_t battle_move_s297_CanAffectTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = 0;
  if (star_power_reachable_target(rdram, script))
    script.localWords(0) = 1;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay297, 0x802A163C, battle_move_s297_CanAffectTarget)

// The burst on the target's top (its bottom when it hangs upside down, twice as high for
// one anchored at half height).
int32_t battle_move_s297_HitTargetWithEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor target = star_power_reachable_target(rdram, script);
  if (!target)
    return kScriptDoneGoOn;
  target.bonus_companion() = kHitBonusKind;
  target.icon_group_d() = kHitIconGroup;
  call::deliver_damage_event_default(rdram, target, 0, kHitEvent);
  const Vec3f at = target.position();
  const float x = at.x() + static_cast<float>(target.draw_offset(0)) + static_cast<float>(target.size_x() >> 1);
  float y = at.y() + static_cast<float>(target.draw_offset(1));
  const auto height = static_cast<float>(target.size_y());
  if ((target.flags() & BattleActor::kUpsideDown) != 0)
    y -= height;
  else if ((target.flags() & BattleActor::kHalfHeightAnchors) != 0)
    y += static_cast<float>(2 * target.size_y());
  else
    y += height;
  const float z = at.z() + static_cast<float>(target.draw_offset(2)) + kHitBurstFront;
  effects::spawn_effect_56(rdram, kHitBurstKind, x, y, z, kHitBurstScale, kHitBurstLife);
  call::sound_start(rdram, kHitSound);
  data::star_power_297_hit(rdram) = 1;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay297, 0x802A16F4, battle_move_s297_HitTargetWithEffect)

}  // namespace game
