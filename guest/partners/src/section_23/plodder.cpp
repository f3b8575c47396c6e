// Partner overlay of the plodder: a walking partner with the common members only and no
// whirl. It counts its frames after the follow step.

#include "../overlay_shape.h"
#include "partners/partner_overlays.h"
#include "script_interpreter/native.h"

namespace game {

// Binds the plodder's functions to their guest addresses. Taking out and putting away are
// forwarded to shared partner code, while the update drives the shared walking follow itself and
// then adds to a frame count in the player's stats.
void world_plodder_init(guest::Rdram, NpcRecord npc) {
  npc.collision_height() = 24;
  npc.collision_diameter() = 20;
}
GUEST_FUNCTION(kPlodderSection, 0x802BD100, world_plodder_init)

int32_t world_plodder_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kPlodderSection, 0x802BD114, world_plodder_TakeOut)

int32_t world_plodder_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  // The initial call sets the follow up and then falls through to the step, so the first frame
  // already moves and is already counted.
  if (isInitialCall)
    partners::follow_init(rdram, partners::Follow::kWalking, npc);
  partners::follow_step(rdram, partners::Follow::kWalking, npc);
  player_stats(rdram).partner_field_frames(10) += 1;
  // Zero comes back on each call, so the update does not end by itself.
  return 0;
}
GUEST_SCRIPT_NATIVE(kPlodderSection, 0x802BD14C, world_plodder_Update)

int32_t world_plodder_return_done(guest::Rdram) { return 2; }
GUEST_FUNCTION(kPlodderSection, 0x802BD1AC, world_plodder_return_done)

int32_t world_plodder_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::put_away(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kPlodderSection, 0x802BD1B4, world_plodder_PutAway)

}  // namespace game
