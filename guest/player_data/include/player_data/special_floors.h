#pragma once

// The special floors: what the floor under the player does once a frame. Every routine
// only decorates, spawning effects at the player's feet on landing and while walking;
// each keeps its own step counters here.

#include "data/player_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_DATA(guest::kSection1, 0x80109480, floor_kind_last, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x80109484, landing_dust_arg, guest::Global<float>)  // game data
GUEST_DATA(guest::kSection1, 0x80109488, floor_default_step_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kSection1, 0x8010948C, floor6_jump_angle, guest::Global<float>)
GUEST_DATA(guest::kSection1, 0x80109490, floor6_step_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kSection1, 0x80109492, floor6_jump_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kSection1, 0x80109494, floor6_toggle, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x80109498, floor7_landing_angle, guest::Global<float>)
GUEST_DATA(guest::kSection1, 0x801094A4, floor_step_b_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kSection1, 0x801094A8, floor_step_b_toggle, guest::Global<int32_t>)
GUEST_DATA(guest::kSection1, 0x801094AC, floor9_step_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kSection1, 0x801094AE, floor_step_a_counter, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010CFF0, air_frames_prev, guest::Global<int32_t>)
// How long the fall before the current landing lasted.
GUEST_DATA(guest::kNoSection, 0x8010CFF4, landing_air_frames, guest::Global<int32_t>)

// Reads the kind of the floor under the player and runs its routine.
void handle_floor_behavior(guest::Rdram rdram);
void floor_behavior_default(guest::Rdram rdram);
void floor_behavior_kind_6(guest::Rdram rdram);
void floor_behavior_kind_7(guest::Rdram rdram);
void floor_behavior_kind_9(guest::Rdram rdram);
// Kinds 1 and 8: an effect every fifth frame while the player moves.
void floor_step_effect_a(guest::Rdram rdram);
void floor_step_effect_b(guest::Rdram rdram);
void floor_behavior_none(guest::Rdram rdram);

}  // namespace game
