/*
 * Lets a battle script ask whether the battle record's special-mode flag is set, and bobs the
 * script's owner up and down. Each bob call advances one angle held in guest data, wraps it and
 * writes its scaled sine as the actor's extra height, so the motion needs a call for every step.
 */
#include "battle_partners/hover_bob.h"

#include "boot_core/trigonometry.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "guest/arith.h"

namespace game {

namespace partner9_bob {

// Twenty steps of 18 degrees make a full turn.
inline constexpr int32_t kStepDegrees = 18;
// The height is cut to whole units: at 72 degrees 1.9 becomes 1.
inline constexpr float kHeight = 2.0f;

}  // namespace partner9_bob

int32_t battle_partner9_IsSpecialBattle(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = (battle_record(rdram).flags2() & BattleRecord::kSpecialMode) != 0 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner9Section, 0x80238000, battle_partner9_IsSpecialBattle)

int32_t battle_partner9_BobStep(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace partner9_bob;
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  const int32_t a = guest::trunc_w(call::wrap_angle_360(
      rdram,
      static_cast<float>(static_cast<int32_t>(static_cast<uint32_t>(data::partner9_bob_angle(rdram)) + kStepDegrees))));
  data::partner9_bob_angle(rdram) = a;
  // A script without an actor keeps the angle going and moves nothing.
  if (actor)
    actor.extra_height() = static_cast<int8_t>(
        guest::trunc_w(kHeight * call::sine_radians(rdram, degrees_to_radians(static_cast<float>(a)))));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattlePartner9Section, 0x80238028, battle_partner9_BobStep)

}  // namespace game
