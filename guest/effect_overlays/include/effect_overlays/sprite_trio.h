#pragma once

// Effect 0x12, the sprite trio: three coloured sprites 120 degrees apart on a small
// spinning circle, with two fainter copies of the cluster trailing it. Mode 0 flies the
// cluster facing the camera from a start point to a target in a given number of frames
// and, on its last frame, starts a burst (a second instance, mode 1) where it has got to:
// twelve copies of the cluster turned 30 degrees apart round the view axis, moving out
// from the centre at a decaying speed while they fade, for 24 frames. The sprites'
// colours pulse with the game's frame counter.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSpriteTrioSection, 40);

inline constexpr int32_t kSpriteTrioEffectId = 0x12;
inline constexpr int32_t kSpriteTrioSprites = 3;

struct Effect12Data : guest::Record<Effect12Data, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, mode, 0x00);  // 0 the flight, any other value the burst
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, offset_x, 0x10);  // the flight: the way flown; the burst: the outward distance
  GUEST_FIELD(float, offset_y, 0x14);
  GUEST_FIELD(float, offset_z, 0x18);
  GUEST_FIELD(float, velocity_x, 0x1C);
  GUEST_FIELD(float, velocity_y, 0x20);
  GUEST_FIELD(float, velocity_z, 0x24);
  GUEST_FIELD(float, scale, 0x28);
  GUEST_FIELD(int32_t, frames_elapsed, 0x2C);
  GUEST_FIELD(int32_t, frames_left, 0x30);
  GUEST_FIELD(int32_t, alpha, 0x34);  // 0 to 255
};

// One sprite of the cluster, a row of the overlay's table.
struct Effect12Sprite : guest::Record<Effect12Sprite, 12> {
  using Record::Record;
  GUEST_FIELD(uint8_t, phase, 0x00);  // degrees
  GUEST_FIELD(uint8_t, red, 0x01);
  GUEST_FIELD(uint8_t, green, 0x02);
  GUEST_FIELD(uint8_t, blue, 0x03);
  GUEST_FIELD(uint32_t, flight_list, 0x04);  // segment 9
  GUEST_FIELD(uint32_t, burst_list, 0x08);
};

// The overlay's read-only data, as its image brings it.
inline constexpr guest::GlobalRecordArray<Effect12Sprite, kSpriteTrioSprites> sprite_trio_sprites{0xE0024CC0};
GUEST_DATA(kSpriteTrioSection, 0xE0024CF0, sprite_trio_fade, guest::Global<double>)     // on the burst's alpha a frame
GUEST_DATA(kSpriteTrioSection, 0xE0024CF8, sprite_trio_slowing, guest::Global<double>)  // on the burst's speed a frame
GUEST_DATA(kSpriteTrioSection, 0xE0024D00, sprite_trio_trail_spacing,
           guest::Global<double>)  // the burst's trailing copies

// (mode, x, y, z, target x, y, z, duration in frames; the target and the duration for
// mode 0 only): the instance
EffectObject effect_12_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float target_x, float target_y,
                            float target_z, int32_t duration);
void effect_12_init(guest::Rdram rdram, EffectObject effect);
void effect_12_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_12_render(guest::Rdram rdram, EffectObject effect);
// (v, phase): a colour component pulsing between v and 255, or between 0 and v, with the
// game's frame counter
int32_t effect_12_wave_to_full(guest::Rdram rdram, int32_t v, int32_t phase);
int32_t effect_12_wave_to_zero(guest::Rdram rdram, int32_t v, int32_t phase);
void effect_12_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
