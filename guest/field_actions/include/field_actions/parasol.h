#pragma once

// The second character's parasol (action state 25): it takes on the look of the NPC in
// front, through a sparkle trail, an effect on that NPC and a spin, or turns a disguised
// character back through the same spin.

#include "data/field_actions.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kParasolSection, 708);

// The parasol's block after the overlay's image, zeroed on entry.
struct ParasolBlock : guest::Record<ParasolBlock, 36> {
  using Record::Record;
  GUEST_FIELD(uint32_t, target, 0x00);  // the NpcRecord to copy, 0 when none
  GUEST_FIELD(int32_t, turning_back, 0x04);
  GUEST_FIELD(int32_t, trail_count, 0x08);  // the effect on the target follows at 0; -1 after
  GUEST_FIELD(int32_t, stars_count, 0x0C);
  GUEST_FIELD(float, trail_x, 0x10);
  GUEST_FIELD(float, trail_y, 0x14);
  GUEST_FIELD(float, trail_z, 0x18);
  GUEST_FIELD(float, spin_acceleration, 0x1C);
  GUEST_FIELD(float, spin, 0x20);  // degrees a frame, within -50 .. 50
};
inline constexpr guest::GlobalRecord<ParasolBlock> parasol_block{0x802B6E80};

// The spin's slow-down per frame (overlay data): disguising and turning back, for a
// positive and a negative spin.
GUEST_DATA(kParasolSection, 0x802B6E60, parasol_disguise_slowdown_up, guest::Global<double>)
GUEST_DATA(kParasolSection, 0x802B6E68, parasol_disguise_slowdown_down, guest::Global<double>)
GUEST_DATA(kParasolSection, 0x802B6E70, parasol_return_slowdown_up, guest::Global<double>)
GUEST_DATA(kParasolSection, 0x802B6E78, parasol_return_slowdown_down, guest::Global<double>)

uint32_t parasol_find_target(guest::Rdram rdram);
void action_update_parasol(guest::Rdram rdram);
void parasol_spin_step(guest::Rdram rdram);

}  // namespace game
