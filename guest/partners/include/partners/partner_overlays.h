#pragma once

// The field partners' overlays. Each partner has one code overlay, and all of them are
// linked at one address, so exactly one is resident: the partner manager loads the
// current partner's overlay and reaches its functions by address only (the descriptor's
// native slots through the lookup, the script functions through the partner's
// scripts). Every overlay has the same members: init, TakeOut, the resident Update,
// PutAway, and where it has one, the entity whirl's end and its ability. An overlay
// keeps its run-time state words just past the end of its section; they are not part
// of the cartridge copy.

#include "game_states/npc_record.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/section.h"
#include "script_interpreter/script_instance.h"

namespace game {

GUEST_SECTION(kBursterSection, 15);
GUEST_SECTION(kZedivurezSection, 16);
GUEST_SECTION(kAmblerSection, 22);
GUEST_SECTION(kPlodderSection, 23);
GUEST_SECTION(kFloaterSection, 24);

// The address every partner overlay is linked at.
inline constexpr guest::addr_t kPartnerOverlayAddress = 0x802BD100;

// The state of a whirl that an entity has caught the partner in (the overlay's own
// record, reached through a pointer word in its data).
struct PartnerWhirlState : guest::Record<PartnerWhirlState, 0x1C> {
  using Record::Record;
  static constexpr int32_t kIdle = 0, kCircling = 1, kRelease = 2, kSettle = 3;
  GUEST_FIELD(int32_t, timer, 0x00);
  GUEST_FIELD(int32_t, state, 0x04);
  GUEST_FIELD(uint32_t, saved_flags, 0x08);  // the NPC's flags when the whirl began
  GUEST_FIELD(float, radius, 0x0C);
  GUEST_FIELD(float, angle, 0x10);  // around the entity, degrees
  GUEST_FIELD(float, step, 0x14);   // angular step per frame, degrees
  GUEST_FIELD(float, phase, 0x18);  // of the bob, degrees
};

// The small partners: the common members only. The ambler can be caught in a whirl,
// the plodder walks and the floater flies without one.
void world_ambler_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_ambler_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_ambler_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_ambler_end_whirl(guest::Rdram rdram, NpcRecord npc);
int32_t world_ambler_return_done(guest::Rdram rdram);
int32_t world_ambler_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

void world_plodder_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_plodder_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_plodder_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_plodder_return_done(guest::Rdram rdram);
int32_t world_plodder_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

void world_floater_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_floater_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_floater_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_floater_return_done(guest::Rdram rdram);
int32_t world_floater_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The ambler's whirl record pointer and the whirl's step increment (cartridge data).
inline constexpr guest::Global<uint32_t> ambler_whirl_record{0x802BD58C};
inline constexpr guest::Global<double> ambler_whirl_step_increment{0x802BD5F0};

}  // namespace game
