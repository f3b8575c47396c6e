#pragma once

// Room flo_14's deforming models and NPC flag keeping: two custom drawing functions that
// deform map models through their vertex copies every frame (a part that swells and
// shifts with a sine phase, and a model drawn under a wobbling matrix), and two script
// functions that keep the partner NPC's flags word in room variable 0 and put it back.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kFlo14Section, 610);

// The pulse's phase in degrees; the window word (1 while the free-running phase is in 141
// to 259); the wobble's time, 1.0 more a frame. Their starts are room data.
GUEST_DATA(kFlo14Section, 0x80243B18, flo_14_pulse_phase, guest::Global<int32_t>)
GUEST_DATA(kFlo14Section, 0x802431CC, flo_14_pulse_window, guest::Global<int32_t>)
GUEST_DATA(kFlo14Section, 0x80243B14, flo_14_wobble_time, guest::Global<float>)
// The room's doubles: the degrees-to-radians factor, the pulse's shift, scale and base,
// and the wobble's amplitude and diagonal.
GUEST_DATA(kFlo14Section, 0x80245330, flo_14_phase_to_radians, guest::Global<double>)
GUEST_DATA(kFlo14Section, 0x80245338, flo_14_pulse_shift, guest::Global<double>)
GUEST_DATA(kFlo14Section, 0x80245340, flo_14_pulse_scale, guest::Global<double>)
GUEST_DATA(kFlo14Section, 0x80245348, flo_14_pulse_base, guest::Global<double>)
GUEST_DATA(kFlo14Section, 0x80245320, flo_14_wobble_amplitude, guest::Global<double>)
GUEST_DATA(kFlo14Section, 0x80245328, flo_14_wobble_diagonal, guest::Global<double>)

// Custom drawing functions (the entry index is not read): vertex copy 1 pulsed, vertex
// copy 0 under the wobble.
void flo_14_build_pulsing_gfx(guest::Rdram rdram, int32_t index);
void flo_14_build_wobble_gfx(guest::Rdram rdram, int32_t index);
// With a partner out: local variable 14 := 1 and room variable 0 := the partner NPC's
// flags; else local variable 14 := 0.
int32_t flo_14_SaveNpcFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The partner NPC's flags := room variable 0.
int32_t flo_14_RestoreNpcFlags(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
