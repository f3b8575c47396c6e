#pragma once

// Effect 0x65, the trail ribbon: a textured ribbon through the last 30 places of a moving
// head. Each frame in which the head has moved, the update records its place in a ring of
// 30 points with the frame and the trail's running length; the draw writes the ribbon's
// vertices inside the display list, two a point, pushed sideways across the trail by a
// half-width that wobbles and grows as the point ages, white darkening through yellow and
// red with the point's age, and transparent at both ends of the trail. Kind 3 moves its
// own head on a random walk; the others follow what their owner writes into the head.
// The last 16 frames fade it; the end request leaves it 16.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTrailRibbonSection, 122);

inline constexpr int32_t kTrailRibbonEffectId = 0x65;
inline constexpr int32_t kTrailRibbonPoints = 30;
inline constexpr int32_t kTrailRibbonKinds = 4;

// The one 804-byte part: a header and the ring of points as parallel arrays.
struct Effect65Part : guest::Record<Effect65Part, 804> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);       // 0 to 3
  GUEST_ARRAY(float, spawn_at, 0x04, 3);  // kept, read by nobody
  GUEST_FIELD(int32_t, time_left, 0x10);
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);        // low byte drawn
  GUEST_ARRAY(int32_t, env_rgb, 0x28, 3);   // low bytes drawn
  GUEST_FIELD(float, width_scale, 0x34);
  GUEST_FIELD(float, head_x, 0x38);  // the owner writes the head
  GUEST_FIELD(float, head_y, 0x3C);
  GUEST_FIELD(float, head_z, 0x40);
  GUEST_FIELD(float, head_speed_x, 0x44);  // kind 3's walk
  GUEST_FIELD(float, head_speed_y, 0x48);
  GUEST_FIELD(float, head_speed_z, 0x4C);
  GUEST_ARRAY(float, point_x, 0x50, kTrailRibbonPoints);
  GUEST_ARRAY(float, point_y, 0xC8, kTrailRibbonPoints);
  GUEST_ARRAY(float, point_z, 0x140, kTrailRibbonPoints);
  GUEST_ARRAY(int32_t, point_age, 0x1B8, kTrailRibbonPoints);  // the age it was recorded at
  GUEST_ARRAY(int32_t, point_used, 0x230, kTrailRibbonPoints);
  GUEST_FIELD(int32_t, newest, 0x2A8);
  GUEST_ARRAY(float, point_length, 0x2AC, kTrailRibbonPoints);  // the trail's length up to the point
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kTrailRibbonSection, 0xE00CACB0, effect_65_setup_lists, guest::GlobalArray<uint32_t, 4>)  // segment 9
// The colour ramp past blue: green from blue, then red from green.
GUEST_DATA(kTrailRibbonSection, 0xE00CACC0, effect_65_green_factor, guest::Global<double>)
GUEST_DATA(kTrailRibbonSection, 0xE00CACC8, effect_65_green_base, guest::Global<double>)
GUEST_DATA(kTrailRibbonSection, 0xE00CACD0, effect_65_red_factor, guest::Global<double>)
GUEST_DATA(kTrailRibbonSection, 0xE00CACD8, effect_65_red_base, guest::Global<double>)

// (kind, x, y, z, width scale, duration in frames, 0 or less to hold it): the instance
EffectObject effect_65_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float width_scale,
                            int32_t duration);
void effect_65_init(guest::Rdram rdram, EffectObject effect);
void effect_65_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_65_render(guest::Rdram rdram, EffectObject effect);
void effect_65_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
