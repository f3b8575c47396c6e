#pragma once

// Effect 0x0f, the ribbon shape: one shape launched from a start point towards a target
// at a given speed, flying on in a straight line, drawn as a camera-facing head with a
// ribbon trail made of the shape's matrices of earlier frames (a ring of eight). Kinds 2
// and up probe the floor below while falling: the first close hit bounces the shape once
// (its vertical speed reversed and scaled, the horizontal speed partly damped), raises
// landing dust, plays the bounce sound outside battles, and from then on the shape falls
// and spins. It ends once it is more than 300 units below the player.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRibbonShapeSection, 37);

inline constexpr int32_t kRibbonShapeEffectId = 0x0f;
inline constexpr int32_t kRibbonTrailSlots = 8;

struct Effect0FData : guest::Record<Effect0FData, 592> {
  using Record::Record;
  GUEST_FIELD(int32_t, bounce_armed, 0x000);  // nonzero: the floor probe runs
  GUEST_FIELD(float, x, 0x004);
  GUEST_FIELD(float, y, 0x008);
  GUEST_FIELD(float, z, 0x00C);
  GUEST_FIELD(float, x_speed, 0x010);
  GUEST_FIELD(float, y_speed, 0x014);
  GUEST_FIELD(float, z_speed, 0x018);
  GUEST_FIELD(float, bounce_count, 0x01C);
  GUEST_FIELD(float, trail_rotation, 0x020);  // degrees
  GUEST_FIELD(float, head_rotation, 0x024);   // degrees
  GUEST_FIELD(float, unread, 0x028);
  GUEST_FIELD(float, spin_speed, 0x02C);    // degrees a frame
  GUEST_FIELD(int32_t, end_marker, 0x030);  // the instance ends once it is negative
  GUEST_FIELD(float, screen_speed, 0x034);  // the signed horizontal speed on screen
  GUEST_FIELD(int32_t, kind, 0x038);
  GUEST_FIELD(int32_t, trail_index, 0x03C);  // the newest trail matrix, 0 to 7
  GUEST_FIELD(float, scale, 0x240);          // the head's
  GUEST_FIELD(int32_t, red, 0x244);
  GUEST_FIELD(int32_t, green, 0x248);
  GUEST_FIELD(int32_t, blue, 0x24C);

  // The fixed-point matrix of trail slot j.
  guest::addr_t trail_matrix(int32_t j) const { return address() + 0x040 + 64u * static_cast<uint32_t>(j); }
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kRibbonShapeSection, 0xE001ED50, ribbon_shape_bounce_rebound,
           guest::Global<double>)  // on the reversed vertical speed
GUEST_DATA(kRibbonShapeSection, 0xE001ED58, ribbon_shape_bounce_damping,
           guest::Global<double>)  // on x speed, screen speed, spin

// (kind, start x, y, z, target x, y, z, speed in units a frame): the instance
EffectObject effect_0f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float target_x, float target_y,
                            float target_z, float speed);
void effect_0f_init(guest::Rdram rdram, EffectObject effect);
void effect_0f_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_0f_render(guest::Rdram rdram, EffectObject effect);
void effect_0f_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
