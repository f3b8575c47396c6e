#pragma once

// Battle area omo3's own functions (section 198): the back screen overlay dimmed for its
// dark stage, the stepping of a word toward a target, and the big lantern ghost's light,
// which the overlay follows on the screen.

#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kOmo3AreaSection, 198);

// The factors of the lantern's offset from the sprite's component (doubles of the area's
// data): the scale of the component's position and an angle added to the actor's tilt.
GUEST_DATA(kOmo3AreaSection, 0x8022EB70, omo3_lantern_scale, guest::Global<double>)
GUEST_DATA(kOmo3AreaSection, 0x8022EB78, omo3_lantern_tilt, guest::Global<double>)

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

// The script actor's variables that the lantern light keeps.
inline constexpr int32_t kOmo3LightStageVar = 0;  // 0..11; 12 and above: dark
inline constexpr int32_t kOmo3BrightnessVar = 1;  // stepped toward the stage's target
inline constexpr int32_t kOmo3LightPointVar = 2;  // x, y, z in variables 2, 3 and 4

// Script function, called every frame with one argument, an effect instance or 0: the
// back overlay's point 0 on the lantern and its opacity the actor's brightness (with a
// flicker in stages 1 to 10); the light point kept in the actor, part 2 aimed at the
// lantern and the instance, if any, placed 25 before it. Returns 2; 0 (the overlay's
// opacity made 0) while the script's actor does not exist.
int32_t b_area_omo3_big_lantern_ghost_update_effect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
