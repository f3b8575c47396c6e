#pragma once

// Room kkj_x504: a burst of 28 particles of effect 0x7A laid out by the room's table of
// length and angle pairs, each given its own velocity, and a grey full-screen overlay
// faded in and out in four frames.

#include "data/room_unique_2.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKkjX504Section, 504);

inline constexpr int32_t kKkjX504Particles = 28;
// Per particle: s16 length (also an angle factor), s16 angle in degrees.
GUEST_DATA(kKkjX504Section, 0x80243614, kkj_x504_burst_layout, guest::GlobalArray<int16_t, 56>)
GUEST_DATA(kKkjX504Section, 0x80244FA0, kkj_x504_velocity_scale, guest::Global<double>)
GUEST_DATA(kKkjX504Section, 0x80244FA8, kkj_x504_spread_scale, guest::Global<double>)
GUEST_DATA(kKkjX504Section, 0x80244FB0, kkj_x504_size_step, guest::Global<double>)
GUEST_DATA(kKkjX504Section, 0x80244FB8, kkj_x504_random_factor, guest::Global<double>)

// Returns 2.
int32_t kkj_x504_SpawnParticleBurst(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The overlay's amount 64, 128, 192, 255 (in) or 191, 127, 63, 0 (out); 2 on the fourth.
int32_t kkj_x504_FadeInOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t kkj_x504_FadeOutOverlay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
