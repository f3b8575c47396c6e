// Room x560's effect and shadow that follow the owner NPC.

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "effect_overlays/tilted_figure.h"
#include "game_data/effect_spawn.h"
#include "game_data/effects.h"
#include "game_data/npc_record.h"
#include "game_data/shadows.h"
#include "room_unique_2/x560_x568.h"
#include "script_interpreter/native.h"

namespace game {

namespace x560_room {

// Gives the owner NPC an effect and a shadow that move with it while the effect turns. Attaching
// allocates a carrier record for the position, the angle and both handles, and leaves its address
// in the script's owned block. Following reads that block, so it must run after attaching in the
// same script; it never reports done, and so holds the script there.
constexpr int32_t kEffectKind = 1, kShadowKind = 0;
constexpr uint8_t kEffectVariant = 2;
constexpr float kBesideX = -2.0f, kAboveY = 12.0f, kBesideZ = -30.0f, kShadowBelow = 40.0f;
constexpr float kTurnStep = 6.6f;

Effect7bPart effect_data(guest::Rdram rdram, X560Carrier carrier) {
  return Effect7bPart(rdram, EffectObject(rdram, carrier.effect()).data());
}

}  // namespace x560_room

int32_t x560_AttachEffectToOwner(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace x560_room;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  // Without an owner nothing is allocated or spawned, and the owned block is left as it was.
  if (!npc)
    return kScriptDoneGoOn;
  const X560Carrier carrier(rdram, call::game_alloc(rdram, X560Carrier::kSize));
  script.ownedBlock() = carrier.address();
  // Everything starts at the NPC's own position; the offsets are first applied by the follow
  // function.
  const float x = npc.pos().x(), y = npc.pos().y(), z = npc.pos().z();
  carrier.x() = x;
  carrier.y() = y;
  carrier.z() = z;
  carrier.angle() = 0.0f;
  carrier.effect() = effects::spawn_effect_7b(rdram, kEffectKind, x, y, z, 1.0f, 0);
  effect_data(rdram, carrier).variant() = kEffectVariant;
  carrier.shadow() = call::create_shadow_type(rdram, kShadowKind, x, y, z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kX560Section, 0x80240190, x560_AttachEffectToOwner)

int32_t x560_FollowOwnerWithEffect(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace x560_room;
  const X560Carrier carrier(rdram, script.ownedBlock());
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  // Checked before the carrier's fields are used; the script stays blocked and tries again on its
  // next call.
  if (!npc)
    return kScriptBlocked;
  const Shadow shadow = call::shadow_lookup(rdram, carrier.shadow());
  carrier.x() = npc.pos().x() + kBesideX;
  carrier.y() = npc.pos().y() + kAboveY;
  carrier.z() = npc.pos().z() + kBesideZ;
  const Effect7bPart fx = effect_data(rdram, carrier);
  fx.x() = carrier.x();
  fx.y() = carrier.y();
  fx.z() = carrier.z();
  // A full turn takes about 55 calls at 6.6 degrees each.
  carrier.angle() = call::wrap_angle_360(rdram, carrier.angle() + kTurnStep);
  fx.heading() = carrier.angle();
  // Measured from the raised effect, so the shadow ends up 28 below the NPC's own height: 12 up,
  // then 40 down.
  shadow.pos().set(carrier.x(), carrier.y() - kShadowBelow, carrier.z());
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kX560Section, 0x80240248, x560_FollowOwnerWithEffect)

}  // namespace game
