#pragma once

// Room jan_x534's own code: a display-list callback that scales the current matrix by a
// size that breathes with time, and two script functions of arithmetic on the calling
// script's local variables.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kJanX534Section, 534);

// The callback's frame counter, and the four constants of its pulse.
GUEST_DATA(kJanX534Section, 0x80240850, jan_x534_pulse_counter, guest::Global<uint16_t>)
GUEST_DATA(kJanX534Section, 0x80243880, jan_x534_pulse_rate_a, guest::Global<double>)
GUEST_DATA(kJanX534Section, 0x80243888, jan_x534_pulse_rate_b, guest::Global<double>)
GUEST_DATA(kJanX534Section, 0x80243890, jan_x534_pulse_depth, guest::Global<double>)
GUEST_DATA(kJanX534Section, 0x80243898, jan_x534_pulse_base, guest::Global<double>)

// Multiplies the current modelview matrix (no push) by a scale built from two sine waves
// of the counter, then advances the counter.
void jan_x534_build_pulse_scale_matrix(guest::Rdram rdram);
// Local variables 2 and 3 := local variable 1 (hundredths) as a script fixed-point word.
// Returns 2.
int32_t jan_x534_PercentToFloat(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Moves the point (local variable 0, local variable 2) 25 units: along +z when local
// variable 1 is below -99, otherwise back from the player's heading. Returns 2.
int32_t jan_x534_StepPointBehindPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
