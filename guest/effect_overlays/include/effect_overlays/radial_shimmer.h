#pragma once

// Effect 0x33, the radial shimmer: a textured overlay drawn at the screen point a world
// point projects to, under a perspective of its own (near 4, far 16384) scaled by a size,
// so it keeps its size on screen however far the point is. Two tiles scroll through it
// at speeds the kind (0 to 14; any other value as 14) chooses, with the lists, the field
// of view, the depth and the colours. It fades in over 10 frames and out over the last
// 6 of its duration; the end request leaves it 16 more frames.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRadialShimmerSection, 72);

inline constexpr int32_t kRadialShimmerEffectId = 0x33;
inline constexpr int32_t kRadialShimmerKinds = 15;

struct RadialShimmerData : guest::Record<RadialShimmerData, 112> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);  // the world point
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, screen_x, 0x10);  // the world point until the first update, then x / w
  GUEST_FIELD(float, screen_y, 0x14);
  GUEST_FIELD(float, screen_z, 0x18);  // 0 from the first update
  GUEST_FIELD(float, drawn_size, 0x1C);
  GUEST_FIELD(float, size, 0x20);
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(int32_t, life, 0x28);  // frames left
  GUEST_FIELD(int32_t, age, 0x2C);
  GUEST_FIELD(float, tile0_s, 0x30);
  GUEST_FIELD(float, tile0_s_speed, 0x34);
  GUEST_FIELD(float, tile1_s, 0x38);
  GUEST_FIELD(float, tile1_s_speed, 0x3C);
  GUEST_FIELD(float, tile0_t, 0x40);  // wraps by 512 below 0
  GUEST_FIELD(float, tile0_t_speed, 0x44);
  GUEST_FIELD(float, tile1_t, 0x48);
  GUEST_FIELD(float, tile1_t_speed, 0x4C);
  GUEST_FIELD(float, fov, 0x60);    // degrees
  GUEST_FIELD(float, depth, 0x64);  // the z translation in its own view
  GUEST_ARRAY(uint8_t, prim_rgb, 0x68, 3);
  GUEST_ARRAY(uint8_t, env_rgb, 0x6B, 3);
};

// The overlay's read-only data, as its image brings it: display lists in segment 9 by kind.
GUEST_DATA(kRadialShimmerSection, 0xE0066C50, radial_shimmer_part_lists, guest::GlobalArray<uint32_t, 15>)
GUEST_DATA(kRadialShimmerSection, 0xE0066C8C, radial_shimmer_setup_lists, guest::GlobalArray<uint32_t, 15>)

// (kind, x, y, z, size, duration in frames): the instance
EffectObject radial_shimmer_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size,
                                 int32_t duration);
void radial_shimmer_init(guest::Rdram rdram, EffectObject effect);
void radial_shimmer_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry radial_shimmer_render(guest::Rdram rdram, EffectObject effect);
void radial_shimmer_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
