#pragma once

// The padlock: locked, it slides a player standing on its top off along its facing; on
// the unlock request its top lifts, the body falls turning and bounces twice, rocks onto
// its side while blinking, and then hides and continues its command list.

#include "data/entity_kinds.h"
#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct PadlockData : guest::Record<PadlockData, 0x1C> {
  using Record::Record;
  GUEST_FIELD(float, slide_speed, 0x00);
  GUEST_FIELD(float, lift, 0x04);  // of the top part
  GUEST_FIELD(float, fall_speed, 0x08);
  GUEST_FIELD(float, tip_speed, 0x0C);  // degrees a frame about x
  GUEST_FIELD(uint8_t, blink, 0x10);
  GUEST_FIELD(int8_t, timer, 0x11);
  GUEST_FIELD(uint8_t, state, 0x12);        // 0 to 9
  GUEST_FIELD(uint32_t, top_matrix, 0x14);  // a fixed-point matrix in the kind data
  GUEST_FIELD(uint32_t, top_list, 0x18);
};

inline constexpr uint32_t kPadlockUnlock = 0x00100000;  // entity flag: the unlock request

// Doubles of the overlay's data: the tip accelerations of the fall and after the first
// bounce, and the x-rotation limits of the two tipping phases.
GUEST_DATA(kEntityKindOverlay709, 0x802BCF78, padlock_fall_tip, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay709, 0x802BCF80, padlock_bounce_tip, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay709, 0x802BCF88, padlock_first_tip_limit, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay709, 0x802BCF90, padlock_second_tip_limit, guest::Global<double>)

void entity_Padlock_init_1(guest::Rdram rdram, Entity padlock);
void entity_Padlock_init_2(guest::Rdram rdram, Entity padlock);
void entity_Padlock_init_3(guest::Rdram rdram, Entity padlock);
void entity_Padlock_init_4(guest::Rdram rdram, Entity padlock);
void entity_Padlock_slide_player(guest::Rdram rdram, Entity padlock);
void entity_Padlock_idle(guest::Rdram rdram, Entity padlock);
void entity_Padlock_setup_render(guest::Rdram rdram, int32_t slot);

}  // namespace game
