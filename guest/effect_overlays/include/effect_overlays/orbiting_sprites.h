#pragma once

// Effect 0x46: four coloured sprites circling a record they follow (a record laid out as
// the player record: its position and its collision height), the group turned to the
// camera. Kinds 0 to 7 pick the colours and the sense of turning (even kinds one way, odd
// kinds the other) and swell the group towards twice its size as it fades; kind 8 sits
// the sprites at half the followed record's height, tilts and tumbles them about three
// axes and shrinks the group as its time runs out. The update takes no end request: the
// group lives its duration.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kOrbitingSpritesSection, 91);

inline constexpr int32_t kOrbitingSpritesEffectId = 0x46;
inline constexpr int32_t kOrbitingSpritesTumblingKind = 8;

// Five 72-byte records: record 0 the group, records 1 to 4 the sprites.
struct Effect46Data : guest::Record<Effect46Data, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);       // group
  GUEST_FIELD(uint32_t, followed, 0x04);  // group: a record with the player record's layout
  GUEST_FIELD(float, x, 0x08);            // group: the followed position, copied every update;
  GUEST_FIELD(float, y, 0x0C);            //   a sprite: its offset in the group
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(float, size, 0x14);           // group: the current scale
  GUEST_FIELD(float, sprite_scale, 0x14);   // a sprite
  GUEST_FIELD(float, base_size, 0x18);      // group
  GUEST_FIELD(int32_t, alpha, 0x1C);        // group
  GUEST_FIELD(int32_t, duration, 0x20);     // group
  GUEST_FIELD(int32_t, frames_left, 0x24);  // group
  GUEST_FIELD(int32_t, age, 0x28);          // group
  GUEST_FIELD(float, first_tilt, 0x2C);     // a sprite, degrees: the rest of the record
  GUEST_FIELD(float, spin, 0x30);           // about the vertical axis, round the group's centre
  GUEST_FIELD(float, second_tilt, 0x34);
  GUEST_FIELD(float, first_tilt_step, 0x38);  // per update
  GUEST_FIELD(float, spin_step, 0x3C);
  GUEST_FIELD(float, second_tilt_step, 0x40);
  GUEST_ARRAY(uint8_t, colour, 0x44, 3);  // red, green, blue
};

// The overlay's read-only data, as its image brings it.
inline constexpr int32_t kOrbitingSpritesColours = 3;
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB14, orbiting_sprites_reds, guest::GlobalArray<uint8_t, 3>)
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB18, orbiting_sprites_greens, guest::GlobalArray<uint8_t, 3>)
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB1C, orbiting_sprites_blues, guest::GlobalArray<uint8_t, 3>)
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB20, orbiting_sprites_size_factor,
           guest::Global<double>)  // the scale argument to the size
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB60, orbiting_sprites_tumbling_fade_in,
           guest::Global<double>)                                                                 // alpha towards 255
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB68, orbiting_sprites_fade_in, guest::Global<double>)  // alpha towards 100
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB70, orbiting_sprites_fade_out,
           guest::Global<double>)  // alpha, last 10 frames
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB78, orbiting_sprites_swell,
           guest::Global<double>)  // size towards twice the base
GUEST_DATA(kOrbitingSpritesSection, 0xE008CB80, orbiting_sprites_tumble_ease,
           guest::Global<double>)  // spin step towards +-40

// (kind 0..8, the followed record, scale, duration in frames): the new instance.
EffectObject effect_46_main(guest::Rdram rdram, int32_t kind, guest::addr_t followed, float scale, int32_t duration);
void effect_46_init(guest::Rdram rdram, EffectObject effect);
void effect_46_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_46_render(guest::Rdram rdram, EffectObject effect);
void effect_46_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
