// Battle area s179's landing dust and level quartering.

#include "battle_unique/s179_area.h"

#include "calls/battle_actors.h"
#include "game_data/effect_spawn.h"
#include "script_interpreter/native.h"

namespace game {

namespace s179_area {

constexpr int32_t kDustVariant = 2;
constexpr uint8_t kLevelDivisor = 4;

// Shared by the two natives below. The division drops the remainder, so level 27 becomes 6 and
// levels under 4 become 0. The result is written to the actor's blueprint, so a second run
// quarters the reduced level again: 40, 10, 2.
int32_t quarter_own_level(guest::Rdram rdram, ScriptInstance script) {
  const ActorBlueprint blueprint = call::actor_from_id(rdram, script.ownerActorId()).blueprint();
  blueprint.level() = static_cast<uint8_t>(blueprint.level() / kLevelDivisor);
  return kScriptDoneGoOn;
}

}  // namespace s179_area

int32_t SpawnLandingDustAt(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Read into locals one at a time because C++ does not fix the order in which a call's arguments
  // are evaluated, and the script's words must be taken as x, y, z.
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  const int32_t z = args.next_int();
  effects::spawn_landing_dust(rdram, s179_area::kDustVariant, static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(z), 0.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS179AreaSection, 0x80218a60, SpawnLandingDustAt)

int32_t b_area_s179_QuarterOwnLevel_80218780(guest::Rdram rdram, ScriptInstance script, bool) {
  return s179_area::quarter_own_level(rdram, script);
}
// The same body is registered at two guest addresses, so a change to the helper reaches both.
GUEST_SCRIPT_NATIVE(kS179AreaSection, 0x80218780, b_area_s179_QuarterOwnLevel_80218780)

int32_t b_area_s179_QuarterOwnLevel_80218A30(guest::Rdram rdram, ScriptInstance script, bool) {
  return s179_area::quarter_own_level(rdram, script);
}
GUEST_SCRIPT_NATIVE(kS179AreaSection, 0x80218A30, b_area_s179_QuarterOwnLevel_80218A30)

}  // namespace game
