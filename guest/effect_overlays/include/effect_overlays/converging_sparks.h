#pragma once

// Effect 0x47: thirty sparks drawn in towards a world point, the group turned to the
// camera. Each spark starts at its own distance (0 to 96) along a direction of two angles
// that keep turning; it closes in by 2, 4, 6 or 8 units a frame, brightens as it nears the
// point and shrinks towards the base size, and is no longer drawn once it arrives. Kind 0
// is magenta on white, any other kind red on dark brown. The life does not count down at
// 100 or more, so a spawn without a positive life lasts until its owner ends it.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kConvergingSparksSection, 92);

inline constexpr int32_t kConvergingSparksEffectId = 0x47;
inline constexpr int32_t kConvergingSparksParts = 31;
// A life at or above this does not count down.
inline constexpr int32_t kConvergingSparksUnlimited = 100;

// 31 records of 72 bytes: record 0 the point, records 1 to 30 the sparks.
struct Effect47Data : guest::Record<Effect47Data, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, unused, 0x00);  // a spark: 0
  GUEST_FIELD(int32_t, kind, 0x04);    // point
  GUEST_FIELD(float, x, 0x08);         // point: the world position; a spark: its offset from it
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(int32_t, alpha, 0x14);          // a spark
  GUEST_FIELD(int32_t, life, 0x18);           // point
  GUEST_FIELD(int32_t, frame_counter, 0x1C);  // point
  GUEST_FIELD(float, first_angle, 0x20);      // a spark, degrees
  GUEST_FIELD(float, second_angle, 0x24);
  GUEST_FIELD(float, size, 0x28);        // a spark: 0 is not drawn
  GUEST_FIELD(float, distance, 0x2C);    // a spark: from the point
  GUEST_FIELD(int32_t, prim_red, 0x30);  // point: the colours, by their low bytes
  GUEST_FIELD(int32_t, prim_green, 0x34);
  GUEST_FIELD(int32_t, prim_blue, 0x38);
  GUEST_FIELD(int32_t, env_red, 0x3C);
  GUEST_FIELD(int32_t, env_green, 0x40);
  GUEST_FIELD(int32_t, env_blue, 0x44);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kConvergingSparksSection, 0xE008E890, converging_sparks_lists,
           guest::GlobalArray<uint32_t, 2>)  // by record number & 1
GUEST_DATA(kConvergingSparksSection, 0xE008E8A0, converging_sparks_base_size, guest::Global<double>)

// (kind, x, y, z, a word it does not read, life in frames: 0 or less lasts until ended):
// the new instance.
EffectObject effect_47_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float unread, int32_t life);
void effect_47_init(guest::Rdram rdram, EffectObject effect);
void effect_47_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_47_render(guest::Rdram rdram, EffectObject effect);
void effect_47_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
