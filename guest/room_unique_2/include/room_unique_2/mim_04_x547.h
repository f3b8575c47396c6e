#pragma once

// The own code of three mim rooms: a once-only flag word (mim_04 and mim_07, the latter
// also telling its script) and ten times the sine of whole degrees (mim_06).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kMim04Section, 544);
GUEST_SECTION(kMim06Section, 546);
GUEST_SECTION(kMim07Section, 547);

// Their value at load comes from the room image.
GUEST_DATA(kMim04Section, 0x80241530, mim_04_once_flag, guest::Global<int32_t>)
GUEST_DATA(kMim07Section, 0x80241680, mim_07_once_flag, guest::Global<int32_t>)

// A 0 in the room's word becomes 1. Returns 2.
int32_t mim_04_SetOnceFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (degrees, variable): the variable := trunc(10 x sine). Returns 2.
int32_t mim_06_SineTimesTen(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A 0 in the room's word becomes 1, and then local variable 0 := 1 too. Returns 2.
int32_t mim_07_SetOnceFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
