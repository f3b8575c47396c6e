#pragma once

// Room hos_04, the intro room whose captions the shared caption step runs: an easing
// function of five curves, three script functions that glide the current camera, two
// display-list callbacks that make models pulse and bob, the captions' draw callback and
// an empty stub.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kHos04Section, 449);

// The room's words (their first values come with the image).
GUEST_DATA(kHos04Section, 0x802416F0, hos_04_pulse_phase, guest::Global<uint16_t>)
GUEST_DATA(kHos04Section, 0x80241B54, hos_04_ease_a_start, guest::Global<float>)
GUEST_DATA(kHos04Section, 0x80241B74, hos_04_ease_b_start, guest::Global<float>)
GUEST_DATA(kHos04Section, 0x80241B7C, hos_04_glide_value, guest::Global<float>)
GUEST_DATA(kHos04Section, 0x80241B80, hos_04_glide_frame_buffer, guest::Global<uint32_t>)
GUEST_DATA(kHos04Section, 0x80241B84, hos_04_ease_a_frames, guest::Global<int32_t>)
GUEST_DATA(kHos04Section, 0x80241B88, hos_04_ease_b_frames, guest::Global<int32_t>)
GUEST_DATA(kHos04Section, 0x80243284, hos_04_caption_lists, guest::addr_t)
GUEST_DATA(kHos04Section, 0x80243300, hos_04_pulse_scale_factor, guest::Global<double>)
GUEST_DATA(kHos04Section, 0x80243328, hos_04_curve5_divisor, guest::Global<double>)
GUEST_DATA(kHos04Section, 0x80243370, hos_04_ease_a_value, guest::Global<float>)
GUEST_DATA(kHos04Section, 0x80243374, hos_04_ease_b_value, guest::Global<float>)

// (curve, start, end, time, duration, out): *out = start + (end - start) f, f the curve's
// factor of time over duration (clamped to the duration); curves 1 to 5 ease, any other
// is linear.
void hos_04_interp_value_with_easing(guest::Rdram rdram, int32_t curve, float start, float end, float t, float d,
                                     guest::addr_t out);
// The display-list callbacks: a pulsing scale and a bobbing lift, multiplied into the
// model's matrix.
void hos_04_draw_pulse_scale(guest::Rdram rdram);
void hos_04_draw_bob_offset(guest::Rdram rdram);
// Moves the camera's first controller value toward 300, once per drawn frame; never
// finishes (0).
int32_t hos_04_GlideCameraOncePerFrame(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Eases the first controller value to 700 over 70 calls (then 1), the second to -80 over
// 200 (then 2).
int32_t hos_04_EaseCameraValueA(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t hos_04_EaseCameraValueB(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The captions' draw callback.
void hos_04_draw_intro_captions(guest::Rdram rdram);
int32_t hos_04_Nop(guest::Rdram rdram);

}  // namespace game
