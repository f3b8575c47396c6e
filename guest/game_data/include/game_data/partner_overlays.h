#pragma once

// The field partners' overlays. Each partner has one code overlay, and all of them are
// linked at one address, so exactly one is resident: the partner manager loads the
// current partner's overlay and reaches its functions by address only (the descriptor's
// native slots through the lookup, the script functions through the partner's
// scripts). Every overlay has the same members: init, TakeOut, the resident Update,
// PutAway, and where it has one, the entity whirl's end and its ability. An overlay
// keeps its run-time state words just past the end of its section; they are not part
// of the cartridge copy.
//
// This header holds the records, constants and globals; the functions are declared in
// `partners/partner_overlays.h`.

#include "data/game_data.h"
#include "game_data/npc_record.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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

// The ambler's whirl record pointer and the whirl's step increment (cartridge data).
GUEST_DATA(kAmblerSection, 0x802BD58C, ambler_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kAmblerSection, 0x802BD5F0, ambler_whirl_step_increment, guest::Global<double>)

}  // namespace game
