#pragma once

// Effect 0x24: one camera-facing sprite at a point that plays an eight-frame flipbook once
// over a given number of frames, each frame cross-faded into the next. Type 0 keeps
// still, grows by a step of the overlay's every frame and fades its red and orange
// colours out between flipbook positions 5 and 6; type 1 spins by 40 degrees a frame in
// yellow.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kCrossfadedFlipbookSection, 58);

inline constexpr int32_t kCrossfadedFlipbookEffectId = 0x24;
inline constexpr int32_t kCrossfadedFlipbookTypes = 2;

// The instance's one part, cleared by the entry.
struct Effect24Data : guest::Record<Effect24Data, 44> {
  using Record::Record;
  GUEST_FIELD(uint16_t, type, 0x00);  // 0 or 1
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale, 0x10);
  GUEST_FIELD(int32_t, frames_left, 0x14);  // the instance ends once it is negative
  GUEST_FIELD(int32_t, elapsed, 0x18);
  GUEST_FIELD(int32_t, duration, 0x1C);
  GUEST_FIELD(float, flipbook, 0x20);   // 0 up to 8
  GUEST_FIELD(float, spin, 0x24);       // degrees, about the view axis
  GUEST_FIELD(float, spin_rate, 0x28);  // degrees a frame
};

// The overlay's read-only data, as its image brings it, indexed by type.
GUEST_DATA(kCrossfadedFlipbookSection, 0xE0048A00, effect_24_sprite_lists, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kCrossfadedFlipbookSection, 0xE0048A08, effect_24_setup_lists, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kCrossfadedFlipbookSection, 0xE0048A10, effect_24_scale_step, guest::Global<double>)  // type 0, every frame

// (type, x, y, z, scale, duration in frames)
void effect_24_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float scale, int32_t duration);
void effect_24_init(guest::Rdram rdram, EffectObject effect);
void effect_24_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_24_render(guest::Rdram rdram, EffectObject effect);
void effect_24_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
