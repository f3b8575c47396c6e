// Section 300's power: the stage darkened step by step, and its chance against the
// target.

#include "../stage_tint.h"
#include "../star_power_targets.h"
#include "battle_unique/star_powers.h"
#include "calls/boot_core.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr uint32_t kTintFirstAlpha = 200, kTintStep = 2, kTintLastAlpha = 254;
constexpr int32_t kChanceDraw = 100;

}  // namespace

// The alpha in script word 0.
int32_t battle_move_s300_RampStageTintUp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall) {
    stage_tint_begin(rdram);
    script.scratch(0) = kTintFirstAlpha;
  }
  stage_blend_alpha(rdram, static_cast<int32_t>(script.scratch(0) & 0xFF));
  script.scratch(0) += kTintStep;
  if (static_cast<int32_t>(script.scratch(0).get()) < static_cast<int32_t>(kTintLastAlpha))
    return kScriptBlocked;
  stage_blend_alpha(rdram, kTintLastAlpha);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay300, 0x802A1518, battle_move_s300_RampStageTintUp)

// No draw is made against an actor without a chance.
int32_t battle_move_s300_RollTargetChance(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor target = overlay_owner_target(rdram, overlay_owner(rdram, script));
  script.localWords(0) = 0;
  if (!star_power_actor_open(target))
    return kScriptDoneGoOn;
  const uint8_t chance = target.blueprint().star_power_chance();
  if (chance != 0 && chance >= call::random_number(rdram, kChanceDraw))
    script.localWords(0) = 1;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kStarPowerOverlay300, 0x802A1628, battle_move_s300_RollTargetChance)

}  // namespace game
