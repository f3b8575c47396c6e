#pragma once

// The special floors: what the floor under the player does once a frame. Every routine
// only decorates, spawning effects at the player's feet on landing and while walking;
// each keeps its own step counters here.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/resident_sections.h"

namespace game {

inline constexpr guest::Global<int32_t> floor_kind_last{0x80109480};
inline constexpr guest::Global<float> landing_dust_arg{0x80109484};  // game data
inline constexpr guest::Global<int16_t> floor_default_step_counter{0x80109488};
inline constexpr guest::Global<float> floor6_jump_angle{0x8010948C};
inline constexpr guest::Global<int16_t> floor6_step_counter{0x80109490};
inline constexpr guest::Global<int16_t> floor6_jump_counter{0x80109492};
inline constexpr guest::Global<int32_t> floor6_toggle{0x80109494};
inline constexpr guest::Global<float> floor7_landing_angle{0x80109498};
inline constexpr guest::Global<int16_t> floor_step_b_counter{0x801094A4};
inline constexpr guest::Global<int32_t> floor_step_b_toggle{0x801094A8};
inline constexpr guest::Global<int16_t> floor9_step_counter{0x801094AC};
inline constexpr guest::Global<int16_t> floor_step_a_counter{0x801094AE};
inline constexpr guest::Global<int32_t> air_frames_prev{0x8010CFF0};
// How long the fall before the current landing lasted.
inline constexpr guest::Global<int32_t> landing_air_frames{0x8010CFF4};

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
