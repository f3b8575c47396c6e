#pragma once

// Battle area omo3's own functions (section 198): the back screen overlay dimmed for its
// dark stage, and the stepping of a word toward a target that its big lantern ghost uses
// to move its light.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kOmo3AreaSection, 198);

// Script function: the back overlay (type 13) at 220, the overlay's opacity at 200.
// Returns 2.
int32_t b_area_omo3_DimScreen(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The record the stepping is given: its only caller passes its actor's address plus 0xC,
// so the stepped word is that actor's variable 1.
struct SteppedRecord : guest::Record<SteppedRecord, 0x84> {
  using Record::Record;
  GUEST_FIELD(int32_t, value, 0x80);
};

// The record's word moved toward `target` by at most 4 (it becomes the target once within
// 4 below or 3 above it); stored and returned.
int32_t b_area_omo3_step_toward(guest::Rdram rdram, SteppedRecord record, int32_t target);

}  // namespace game
