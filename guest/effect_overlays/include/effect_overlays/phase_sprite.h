#pragma once

// Effect 0x3e: one camera-facing sprite at a point that plays through the images of its
// table over the life the caller gives: the update turns the frame counter into a phase
// from 0 up to 9 across the life, the draw shows the image of the phase's whole part,
// blended by its fraction, pale yellow up to phase 4 and white after. Kind 0 stays
// upright; any other kind spins 40 degrees a frame about the view axis.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPhaseSpriteSection, 83);

inline constexpr int32_t kPhaseSpriteEffectId = 0x3e;

// The one 44-byte part.
struct Effect3EData : guest::Record<Effect3EData, 44> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);  // the low half of the entry's kind
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, size, 0x10);  // the sprite's x and y scale
  GUEST_FIELD(int32_t, frames_left, 0x14);
  GUEST_FIELD(int32_t, frame_counter, 0x18);
  GUEST_FIELD(int32_t, life, 0x1C);  // the life it was given, kept
  GUEST_FIELD(float, phase, 0x20);   // 0 up to 9 across the life
  GUEST_FIELD(float, spin, 0x24);    // degrees about the view axis
  GUEST_FIELD(float, spin_speed, 0x28);
};

// The overlay's data, as its image brings it: the image of each whole phase.
inline constexpr int32_t kPhaseSpriteImages = 10;
GUEST_DATA(kPhaseSpriteSection, 0xE007C510, phase_sprite_images, guest::GlobalArray<uint32_t, 10>)

// (kind, x, y, z, size, life in frames)
void effect_3e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, int32_t life);
void effect_3e_init(guest::Rdram rdram, EffectObject effect);
void effect_3e_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_3e_render(guest::Rdram rdram, EffectObject effect);
void effect_3e_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
