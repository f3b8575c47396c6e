#pragma once

// Effect 0x49: four small yellow sprites flashing one after another round a world point,
// the group turned to the camera. Each waits for its own start delay, then plays a
// ten-frame animation (five images, two frames each) at its own offset and size and is
// hidden when it ends. The instance lives 15 updates.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSpriteFlashesSection, 94);

inline constexpr int32_t kSpriteFlashesEffectId = 0x49;
inline constexpr int32_t kSpriteFlashesParts = 5;
inline constexpr int32_t kSpriteFlashesImages = 5;

// Five 36-byte records: record 0 the point, records 1 to 4 the sprites.
struct Effect49Data : guest::Record<Effect49Data, 36> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);         // point
  GUEST_FIELD(int32_t, frame_index, 0x04);  // a sprite: -1 before it starts; its image is half of it
  GUEST_FIELD(float, x, 0x08);              // point: the world position; a sprite: its offset
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(int32_t, frames_left, 0x14);    // point
  GUEST_FIELD(int32_t, frame_counter, 0x18);  // point
  GUEST_FIELD(float, size, 0x1C);             // a sprite: 1 is unscaled
  GUEST_FIELD(int32_t, start_delay, 0x20);    // a sprite: 0 while it plays, -1 once it has ended
};

// A sprite's row of the overlay's placement table.
struct Effect49Placement : guest::Record<Effect49Placement, 20> {
  using Record::Record;
  GUEST_FIELD(int32_t, start_delay, 0x00);
  GUEST_FIELD(int32_t, x, 0x04);
  GUEST_FIELD(int32_t, y, 0x08);
  GUEST_FIELD(int32_t, z, 0x0C);
  GUEST_FIELD(int32_t, size, 0x10);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kSpriteFlashesSection, 0xE0092690, sprite_flashes_image_lists, guest::GlobalArray<uint32_t, 5>)
inline constexpr guest::GlobalRecordArray<Effect49Placement, kSpriteFlashesParts - 1> sprite_flashes_placements{
    0xE00926A4};
GUEST_DATA(kSpriteFlashesSection, 0xE0092700, sprite_flashes_size_factor, guest::Global<double>)

// (kind, x, y, z, size factor): the new instance.
EffectObject effect_49_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale);
void effect_49_init(guest::Rdram rdram, EffectObject effect);
void effect_49_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_49_render(guest::Rdram rdram, EffectObject effect);
void effect_49_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
