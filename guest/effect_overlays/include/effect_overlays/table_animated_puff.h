#pragma once

// Effect 0x6f, the table-animated puff: one sprite at a point, turned to the current
// camera and played from its kind's 30-frame tables of the overlay: a sideways offset, a
// size, a roll and an image position that blends between five successive images. Kinds 0
// and 1 drift up or down with a velocity that changes by the overlay's step each frame and
// is held between -1.5 and 0.5. Tinted by colours its holder may change (the primitive
// drawn at half its alpha), it fades out over its last 16 frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTableAnimatedPuffSection, 131);

inline constexpr int32_t kTableAnimatedPuffEffectId = 0x6F;
inline constexpr int32_t kTableAnimatedPuffKinds = 3, kTableAnimatedPuffFrames = 30, kTableAnimatedPuffImages = 5;

// The one part. Its holder may write the colours.
struct Effect6fPart : guest::Record<Effect6fPart, 68> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0 to 2
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_ARRAY(int32_t, env_rgb, 0x28, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, unread_word, 0x34);
  GUEST_FIELD(float, unread_float, 0x38);
  GUEST_FIELD(float, velocity, 0x3C);  // up, a frame
  GUEST_FIELD(float, scale, 0x40);
};

// The overlay's read-only data, as its image brings it. The tables' rows are 30 a kind:
// row 30 kind + frame.
inline constexpr int32_t kTableAnimatedPuffRows = kTableAnimatedPuffKinds * kTableAnimatedPuffFrames;
GUEST_DATA(kTableAnimatedPuffSection, 0xE00DE810, table_animated_puff_image_lists,
           guest::GlobalArray<uint32_t, 15>)  // five a kind
GUEST_DATA(kTableAnimatedPuffSection, 0xE00DE84C, table_animated_puff_setup_lists, guest::GlobalArray<uint32_t, 3>)
inline constexpr guest::GlobalArray<int8_t, kTableAnimatedPuffRows> table_animated_puff_offsets{0xE00DE858};
inline constexpr guest::GlobalArray<uint8_t, kTableAnimatedPuffRows> table_animated_puff_sizes{0xE00DE8B4};  // 1/100
inline constexpr guest::GlobalArray<uint8_t, kTableAnimatedPuffRows> table_animated_puff_images{
    0xE00DE910};                                                                                             // 0 to 255
inline constexpr guest::GlobalArray<uint8_t, kTableAnimatedPuffRows> table_animated_puff_rolls{0xE00DE96C};  // degrees
GUEST_DATA(kTableAnimatedPuffSection, 0xE00DE9D0, table_animated_puff_drift,
           guest::Global<double>)  // the velocity's change a frame

// (kind, x, y, z, scale, life in frames): the instance
EffectObject effect_6f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_6f_init(guest::Rdram rdram, EffectObject effect);
void effect_6f_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_6f_render(guest::Rdram rdram, EffectObject effect);
void effect_6f_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
