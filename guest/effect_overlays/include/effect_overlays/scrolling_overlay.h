#pragma once

// Effect 0x36: one textured shape with two tiles scrolling through it, in one of two
// ways by its kind.
//   Kinds 0 to 2: drawn in a view of its own (a 30-degree perspective), at the given x
//   and y 500 units before the eye, in magenta; held until the end request, which ends it
//   at once. The entry starts companions and keeps them: kind 1 effects 0x47 and 0x3c
//   (the first ended at age 18, and the shape drawn only from then on), kind 2 effect
//   0x57 recoloured; the kept ones end with it.
//   Kinds 3 and above: facing the camera at the point, yellow with its alpha, scrolling
//   for its first 6 frames and fading by 13 a frame from its 7th, ended by its 31st
//   update; the entry starts effect 0x4a at the point (variant 3 in a battle, else 1) and
//   keeps nothing.
// Negative kinds are drawn as kinds 3 and above, and held and scrolled as kinds 0 to 2.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kScrollingOverlaySection, 75);

inline constexpr int32_t kScrollingOverlayEffectId = 0x36;
inline constexpr int32_t kScrollingOverlayLists = 6;
inline constexpr int32_t kScrollingOverlayOwnView = 3;  // kinds below this (signed) hold

// The instance's one part; the entry writes all of it.
struct Effect36Data : guest::Record<Effect36Data, 76> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);  // kinds 0 to 2 use only x and y
  GUEST_FIELD(int32_t, alpha, 0x10);
  GUEST_FIELD(int32_t, life, 0x14);  // 100 is held
  GUEST_FIELD(int32_t, age, 0x18);
  GUEST_FIELD(float, tile0_s, 0x1C);  // texels
  GUEST_FIELD(float, tile0_t, 0x20);
  GUEST_FIELD(float, tile1_s, 0x24);
  GUEST_FIELD(float, tile1_t, 0x28);
  GUEST_FIELD(float, tile0_s_step, 0x2C);
  GUEST_FIELD(float, tile0_t_step, 0x30);
  GUEST_FIELD(float, tile1_s_step, 0x34);
  GUEST_FIELD(float, tile1_t_step, 0x38);
  GUEST_FIELD(int32_t, tile0_t_interval, 0x3C);   // frames between tile 0's t steps
  GUEST_FIELD(int32_t, tile1_s_interval, 0x40);   // frames between tile 1's s steps
  GUEST_FIELD(uint32_t, first_companion, 0x44);   // kind 1: effect 0x47's instance until age 18
  GUEST_FIELD(uint32_t, second_companion, 0x48);  // kind 1: effect 0x3c's, kind 2: effect 0x57's
};

// The overlay's read-only data, as its image brings it: lists in segment 9 by kind.
GUEST_DATA(kScrollingOverlaySection, 0xE006CB60, scrolling_overlay_shape_lists, guest::GlobalArray<uint32_t, 6>)
GUEST_DATA(kScrollingOverlaySection, 0xE006CB78, scrolling_overlay_setup_lists, guest::GlobalArray<uint32_t, 6>)

// (kind, x, y, z, two floats passed on to effect 0x4a): the instance
EffectObject effect_36_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float extra_a, float extra_b);
void effect_36_init(guest::Rdram rdram, EffectObject effect);
void effect_36_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_36_render(guest::Rdram rdram, EffectObject effect);
void effect_36_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
