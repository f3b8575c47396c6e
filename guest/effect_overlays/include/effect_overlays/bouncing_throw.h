#pragma once

// Effect 0x64, the bouncing throw: one small picture of its kind thrown from a start
// point to an end point in a given number of frames along an arc, spinning about the
// view axis. At the end of its flight it bounces: seven frames squashed in place by the
// overlay's two byte tables while it turns back, then it flies up again with its vertical
// speed reversed, falls and comes to rest at a fixed height, still spinning. It lives 60
// frames longer than its flight; the end request leaves it 16 more.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kBouncingThrowSection, 121);

inline constexpr int32_t kBouncingThrowEffectId = 0x64;
inline constexpr int32_t kBouncingThrowSquashFrames = 7;

// The one 108-byte part.
struct Effect64Part : guest::Record<Effect64Part, 108> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // the picture, 0 or 1
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_ARRAY(float, start, 0x10, 3);  // kept, read by nobody
  GUEST_ARRAY(float, end, 0x1C, 3);    // kept, read by nobody
  GUEST_FIELD(int32_t, time_left, 0x28);
  GUEST_FIELD(int32_t, age, 0x2C);
  GUEST_ARRAY(int32_t, prim_rgb, 0x30, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x3C);        // low byte drawn
  GUEST_FIELD(float, scale, 0x40);
  GUEST_FIELD(float, speed_x, 0x44);
  GUEST_FIELD(float, speed_y, 0x48);
  GUEST_FIELD(float, speed_z, 0x4C);
  GUEST_FIELD(float, angle, 0x50);  // about the view axis, degrees
  GUEST_FIELD(float, spin, 0x54);   // degrees a frame
  GUEST_FIELD(float, squash_x, 0x58);
  GUEST_FIELD(float, squash_y, 0x5C);
  GUEST_FIELD(int32_t, squash_step, 0x60);  // -1 before the bounce, 0 to 6 squashing, 7 after
  GUEST_FIELD(int32_t, falls, 0x64);        // 1 when the end lies below the start; read by nobody
  GUEST_FIELD(int32_t, flight_time, 0x68);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kBouncingThrowSection, 0xE00C8710, effect_64_picture_lists,
           guest::GlobalArray<uint32_t, 2>)  // by kind, in segment 9
GUEST_DATA(kBouncingThrowSection, 0xE00C8718, effect_64_squash_x, guest::GlobalArray<uint8_t, 7>)
GUEST_DATA(kBouncingThrowSection, 0xE00C8720, effect_64_squash_y, guest::GlobalArray<uint8_t, 7>)
GUEST_DATA(kBouncingThrowSection, 0xE00C8730, effect_64_gravity, guest::Global<double>)  // the flight's arc
GUEST_DATA(kBouncingThrowSection, 0xE00C8738, effect_64_rest_height,
           guest::Global<double>)  // below it a falling throw rests
GUEST_DATA(kBouncingThrowSection, 0xE00C8740, effect_64_draw_scale, guest::Global<double>)

// (kind, start x, y, z, end x, y, z, scale, flight time in frames): the instance
EffectObject effect_64_main(guest::Rdram rdram, int32_t kind, float start_x, float start_y, float start_z, float end_x,
                            float end_y, float end_z, float scale, int32_t flight_time);
void effect_64_init(guest::Rdram rdram, EffectObject effect);
void effect_64_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_64_render(guest::Rdram rdram, EffectObject effect);
void effect_64_nop(guest::Rdram rdram, EffectObject effect);
void effect_64_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
