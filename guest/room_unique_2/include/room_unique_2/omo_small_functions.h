#pragma once

// The one-shot script functions of rooms omo_05, omo_07, omo_x675 and omo_x679: each
// reads its arguments, does one thing and lets the script go on (2).

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"
#include "room_unique_2/omo_sections.h"

namespace game {

// (item): local variable 9 := 2 for items 183, 193 and 210, else 1 when the item's type
// flags have 0x80, else 0.
int32_t omo_05_GetItemCategory(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (n, value): second save flag 7 + n := value.
int32_t omo_07_SetIndexedSaveFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x, y, z, opacity): the back overlay's point 1 at the world point, at that opacity, shown.
int32_t omo_x675_SetBackOverlayAtPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The back overlay hidden (its point kept).
int32_t omo_x675_ClearBackOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local variable 0 := 1 when room variable 11 lies within 2000 of 0 and A or B went down
// this frame, else 0.
int32_t omo_x679_CheckButtonsInRange(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
