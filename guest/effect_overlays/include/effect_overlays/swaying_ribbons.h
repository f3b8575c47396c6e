#pragma once

// Effect 0x62, the swaying ribbons: ten copies of one ribbon in a camera-facing frame at
// a point. The ribbon is a strip of 16 vertex pairs whose pairs sway sideways and up and
// down along sine waves that run along the strip and advance with the age; each copy has
// its own place, size, colour and delay before it brightens, from the overlay's tables.
// The group fades in over its first 16 frames; in its last 64 the sway dies away, in its
// last 32 the environment alpha rises, and in its last 16 the group fades out.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSwayingRibbonsSection, 119);

inline constexpr int32_t kSwayingRibbonsEffectId = 0x62;
inline constexpr int32_t kSwayingRibbonsHeldLife = 1000;  // at or above it the life does not count down
inline constexpr int32_t kSwayingRibbons = 10;

// The one part; the ribbons' fields are arrays of ten.
struct Effect62Data : guest::Record<Effect62Data, 372> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_FIELD(int32_t, alpha, 0x24);  // the group's; its low byte is drawn
  GUEST_FIELD(float, scale, 0x28);
  GUEST_FIELD(int32_t, env_alpha, 0x2C);
  GUEST_FIELD(float, sway, 0x30);  // the sway's amplitude
  GUEST_ARRAY(float, ribbon_x, 0x34, kSwayingRibbons);
  GUEST_ARRAY(float, ribbon_y, 0x5C, kSwayingRibbons);
  GUEST_ARRAY(float, ribbon_z, 0x84, kSwayingRibbons);
  GUEST_ARRAY(float, ribbon_turn_x, 0xAC, kSwayingRibbons);  // degrees
  GUEST_ARRAY(float, ribbon_turn_y, 0xD4, kSwayingRibbons);
  GUEST_ARRAY(float, ribbon_turn_z, 0xFC, kSwayingRibbons);
  GUEST_ARRAY(int32_t, brightness, 0x124, kSwayingRibbons);  // 0 to 255
  GUEST_ARRAY(int32_t, delay, 0x14C, kSwayingRibbons);       // frames before it brightens
};

// A ribbon's place in the overlay's table.
struct Effect62Place : guest::Record<Effect62Place, 12> {
  using Record::Record;
  GUEST_FIELD(int32_t, x, 0x0);
  GUEST_FIELD(int32_t, y, 0x4);
  GUEST_FIELD(int32_t, delay, 0x8);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kSwayingRibbonsSection, 0xE00C49D0, swaying_ribbons_sizes,
           guest::GlobalArray<uint8_t, 4>)  // ribbon k: byte k mod 4
GUEST_DATA(kSwayingRibbonsSection, 0xE00C49D4, swaying_ribbons_red, guest::GlobalArray<uint8_t, 10>)
GUEST_DATA(kSwayingRibbonsSection, 0xE00C49E8, swaying_ribbons_green, guest::GlobalArray<uint8_t, 10>)
GUEST_DATA(kSwayingRibbonsSection, 0xE00C49FC, swaying_ribbons_blue, guest::GlobalArray<uint8_t, 10>)
inline constexpr guest::GlobalRecordArray<Effect62Place, kSwayingRibbons> swaying_ribbons_places{0xE00C4A10};
GUEST_DATA(kSwayingRibbonsSection, 0xE00C4A90, swaying_ribbons_sway_decay, guest::Global<double>)  // a frame
GUEST_DATA(kSwayingRibbonsSection, 0xE00C4A98, swaying_ribbons_size_factor, guest::Global<double>)

// (kind, x, y, z, scale, duration: 0 or less lasts until the end request): the instance
EffectObject effect_62_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_62_init(guest::Rdram rdram, EffectObject effect);
void effect_62_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_62_render(guest::Rdram rdram, EffectObject effect);
void effect_62_empty(guest::Rdram rdram, EffectObject effect);
void effect_62_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
