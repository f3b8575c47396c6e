#pragma once

// Effect 0x67, the swirling column: a short tube of eight textured rings standing on a
// point that its owner may move every frame. Each frame the column's history shifts one
// step: ring 0 takes the point, ring k ring k - 1's last place raised by 5 x scale, so the
// column rises from the point and trails behind it when the point moves sideways; each
// ring tilts by how far its lower neighbour moved along x, circles the point on an orbit
// of random radius and speed, and turns about a nearly upright axis, while the tube
// scrolls its two textures. It fades in over its first 16 frames and out over its last
// 16, widening as it fades out; the end request leaves it 16.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSwirlingColumnSection, 124);

inline constexpr int32_t kSwirlingColumnEffectId = 0x67;
inline constexpr int32_t kSwirlingColumnRings = 8;

// The one 324-byte part.
struct Effect67Part : guest::Record<Effect67Part, 324> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // kept, read by nobody
  GUEST_FIELD(float, x, 0x04);       // the point the column stands on; its owner may move it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, time_left, 0x10);
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);        // 0 to 255, drawn halved
  GUEST_ARRAY(int32_t, env_rgb, 0x28, 3);   // low bytes drawn
  GUEST_FIELD(float, scale, 0x34);          // the rise a step and the rings' width
  GUEST_ARRAY(float, ring_x, 0x38, kSwirlingColumnRings);
  GUEST_ARRAY(float, ring_y, 0x58, kSwirlingColumnRings);
  GUEST_ARRAY(float, ring_z, 0x78, kSwirlingColumnRings);
  GUEST_ARRAY(float, width, 0x98, kSwirlingColumnRings);
  GUEST_ARRAY(float, orbit_angle, 0xB8, kSwirlingColumnRings);  // degrees, never wrapped
  GUEST_ARRAY(float, orbit_speed, 0xD8, kSwirlingColumnRings);
  GUEST_ARRAY(float, orbit_radius, 0xF8, kSwirlingColumnRings);
  GUEST_ARRAY(float, tilt, 0x118, kSwirlingColumnRings);  // -90 to 90 degrees
  GUEST_FIELD(float, spin, 0x138);                        // +10 a frame, never wrapped
  GUEST_FIELD(float, scroll0, 0x13C);                     // 0 to 64
  GUEST_FIELD(float, scroll1, 0x140);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kSwirlingColumnSection, 0xE00CEE50, effect_67_width_step,
           guest::Global<double>)  // a ring's width past the one below
GUEST_DATA(kSwirlingColumnSection, 0xE00CEE58, effect_67_orbit_unit,
           guest::Global<double>)  // of the random speeds and radii
GUEST_DATA(kSwirlingColumnSection, 0xE00CEE60, effect_67_scroll0_step, guest::Global<double>)
GUEST_DATA(kSwirlingColumnSection, 0xE00CEE68, effect_67_scroll1_step, guest::Global<double>)

// (kind, x, y, z, scale, duration in frames, 0 or less to hold it): the instance
EffectObject effect_67_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_67_init(guest::Rdram rdram, EffectObject effect);
void effect_67_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_67_render(guest::Rdram rdram, EffectObject effect);
void effect_67_nop(guest::Rdram rdram, EffectObject effect);
void effect_67_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
