#pragma once

// Rooms flo_00 and flo_x614: the player or the NPC in list slot 0 put on a circle about a
// fixed pivot, turned by an angle the script keeps, so that a script loop carries them
// round with a turning object; and in flo_x614 a float variable driven along a cosine
// curve and the back screen overlay's amount from a local variable.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kFlo00Section, 601);
GUEST_SECTION(kFloX614Section, 614);

// Each turns its target about its pivot by the word in local variable 2 from the base
// point of two locals, at the height of two resolved words; returns 2.
int32_t flo_00_RotatePlayerAboutPivot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t flo_00_RotateNpc0AboutPivot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t flo_x614_RotatePlayerAboutOrigin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t flo_x614_RotateNpc0AboutOrigin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (counter, output, A, B, period, clamp, phase): output := A + h - h cos(counter pi / P +
// phase) with h = |B - A| / 2, the counter held at P when clamped; returns 2.
int32_t flo_x614_CosineOscillate(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The back overlay's amount := local variable 0; returns 2.
int32_t flo_x614_SetBackOverlayFromLocal0(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
