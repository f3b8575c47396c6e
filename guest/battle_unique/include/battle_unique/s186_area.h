#pragma once

// Battle area s186's own functions (section 186): a sway of the script actor's vertical
// offset that runs until its script is ended, the clearing of two battle-record bytes,
// and two functions that hold a fade flag of the battle record clear for eleven frames.

#include "data/battle_unique.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS186AreaSection, 186);

// The sway's phase in whole degrees, in the uninitialised words past the area's image.
GUEST_DATA(guest::kNoSection, 0x80219040, b_area_s186_sway_phase, guest::Global<int32_t>)

// Restarts the phase at 0 on its first call, then moves it 15 degrees a call and sets the
// own actor's vertical offset to 3 sin(phase). Returns 0 on every call.
int32_t b_area_s186_SwayOwnActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The battle-record bytes +0x4C and +0x5C := 0. Returns 2.
int32_t b_area_s186_ClearBattleBytes(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Clear the player's (0x2) or the partner's (0x4) fade flag of the battle record's second
// flag word on eleven calls in a row; 0 on the first ten, 2 on the eleventh.
int32_t b_area_s186_HoldFlag2Clear_02(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s186_HoldFlag2Clear_04(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
