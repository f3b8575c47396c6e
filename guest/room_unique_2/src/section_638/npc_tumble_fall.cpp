// Room pra_x638's NPC tumbling down from a height.

#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "room_unique_2/pra_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace pra_x638_fall {
// Drops an NPC over repeated calls, blocking the script until it lands. The first call takes the
// start position from script words 1 to 3 and resets the speed; that call and the later ones spin
// the NPC, lower it and then raise its speed. Reaching y 0 or less ends the fall.
constexpr uint32_t kFallingAnimation = 0x00030011, kLandedAnimation = 0x00030003;
constexpr float kGravity = 0.8f, kSpinZ = 39.0f, kSpinX = 33.0f;
}  // namespace pra_x638_fall

int32_t pra_x638_NpcTumbleFall(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace pra_x638_fall;
  const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, script.localWords(0)));
  if (isInitialCall) {
    npc.pos().x() = static_cast<float>(script.localWords(1).get());
    npc.pos().y() = static_cast<float>(script.localWords(2).get());
    npc.pos().z() = static_cast<float>(script.localWords(3).get());
    npc.vertical_speed() = 0.0f;
    npc.animation() = kFallingAnimation;
    npc.jump_scale() = kGravity;
  }
  npc.rotation().z() = npc.rotation().z() - kSpinZ;
  npc.rotation().x() = npc.rotation().x() - kSpinX;
  // The old speed is applied before gravity adds to it. From y 2 the calls give 2, 1.2 and then
  // -0.4, which lands.
  npc.pos().y() = npc.pos().y() - npc.vertical_speed();
  npc.vertical_speed() = npc.vertical_speed() + npc.jump_scale();
  if (npc.pos().y() > 0.0f)
    return kScriptBlocked;
  // The last step can overshoot the floor, so y is set to 0 exactly.
  npc.pos().y() = 0.0f;
  npc.rotation().x() = 0.0f;
  npc.rotation().z() = 0.0f;
  npc.vertical_speed() = 0.0f;
  npc.jump_scale() = 0.0f;
  npc.animation() = kLandedAnimation;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX638Section, 0x802414F4, pra_x638_NpcTumbleFall)

}  // namespace game
