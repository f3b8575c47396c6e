// Partner overlay of the ambler: a walking partner with the common members only, which
// an entity's whirl can catch.

#include "../overlay_shape.h"
#include "partners/partner_overlays.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Binds the ambler's functions to their guest addresses and leaves the work to shared partner
// code. Taking out, updating and putting away are each a single forwarded call, while init only
// sets the collision size. The update and the end of the whirl both pass kAmbler, so they name the
// same whirl record and step increment.
constexpr partners::OverlayShape kAmbler{partners::Follow::kWalking, 5, data::ambler_whirl_record.address,
                                         data::ambler_whirl_step_increment.address};

}  // namespace

void world_ambler_init(guest::Rdram, NpcRecord npc) {
  npc.collision_height() = 24;
  npc.collision_diameter() = 20;
}
GUEST_FUNCTION(kAmblerSection, 0x802BD100, world_ambler_init)

int32_t world_ambler_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kAmblerSection, 0x802BD114, world_ambler_TakeOut)

int32_t world_ambler_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The shape passed here must stay the one world_ambler_end_whirl passes, because the record and
  // step addresses inside it are what tie the two calls to one whirl.
  return partners::whirl_update(rdram, kAmbler, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kAmblerSection, 0x802BD14C, world_ambler_Update)

void world_ambler_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kAmbler, npc); }
GUEST_FUNCTION(kAmblerSection, 0x802BD4E0, world_ambler_end_whirl)

int32_t world_ambler_return_done(guest::Rdram) { return 2; }
GUEST_FUNCTION(kAmblerSection, 0x802BD524, world_ambler_return_done)

int32_t world_ambler_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::put_away(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kAmblerSection, 0x802BD52C, world_ambler_PutAway)

}  // namespace game
