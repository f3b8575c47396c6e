// Partner overlay of the floater: a flying partner with the common members only and no
// whirl. It counts its frames after the follow step.

#include "../overlay_shape.h"
#include "partners/partner_overlays.h"
#include "script_interpreter/native.h"

namespace game {

// Binds the floater's functions to their guest addresses. Taking out and putting away are
// forwarded to shared partner code, while the update drives the shared flying follow itself and
// then adds to a frame count in the player's stats.
void world_floater_init(guest::Rdram, NpcRecord npc) {
  npc.collision_height() = 20;
  npc.collision_diameter() = 20;
}
GUEST_FUNCTION(kFloaterSection, 0x802BD100, world_floater_init)

int32_t world_floater_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kFloaterSection, 0x802BD110, world_floater_TakeOut)

int32_t world_floater_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  // Init and step must be given the same follow kind. The initial call runs both, so the first
  // frame is stepped and counted as well.
  if (isInitialCall)
    partners::follow_init(rdram, partners::Follow::kFlying, npc);
  partners::follow_step(rdram, partners::Follow::kFlying, npc);
  // Slot 11 belongs to this partner; another index would add the frames to a different count.
  player_stats(rdram).partner_field_frames(11) += 1;
  return 0;
}
GUEST_SCRIPT_NATIVE(kFloaterSection, 0x802BD148, world_floater_Update)

int32_t world_floater_return_done(guest::Rdram) { return 2; }
GUEST_FUNCTION(kFloaterSection, 0x802BD1A8, world_floater_return_done)

int32_t world_floater_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::put_away(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kFloaterSection, 0x802BD1B0, world_floater_PutAway)

}  // namespace game
