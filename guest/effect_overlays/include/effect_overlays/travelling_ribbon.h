#pragma once

// Effect 0x59, the travelling ribbon: twelve points leave a start point one after
// another and travel to an end point in a given time, along the straight line (kind 0)
// or along an arc 120 units high that fades each point as it goes (other kinds). The
// draw lays a textured ribbon of eleven quads through the points, widening with each
// point's progress, its vertices written into the frame's own display list. The
// instance lives twice (kind 0) or four times the travel time, or until it is ended
// when the travel time is below 1.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTravellingRibbonSection, 110);

inline constexpr int32_t kTravellingRibbonEffectId = 0x59;
inline constexpr int32_t kTravellingRibbonPoints = 12;

// The one part record; point i's fields are the arrays' element i.
struct Effect59Data : guest::Record<Effect59Data, 0x1E4> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0: straight and narrow; others arc, fade and are wider
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_ARRAY(float, start, 0x10, 3);
  GUEST_ARRAY(float, end, 0x1C, 3);
  GUEST_FIELD(int32_t, travel_time, 0x28);
  GUEST_FIELD(int32_t, life, 0x2C);  // 1000 and above: until ended
  GUEST_FIELD(int32_t, age, 0x30);
  GUEST_ARRAY(int32_t, prim_rgb, 0x34, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x40);
  GUEST_ARRAY(int32_t, env_rgb, 0x44, 3);
  GUEST_FIELD(float, width, 0x50);                                  // the ribbon's width factor
  GUEST_FIELD(int32_t, points_drawn, 0x54);                         // counted up to 12, read by nobody
  GUEST_ARRAY(float, spare_ten, 0x58, kTravellingRibbonPoints);     // 10.0, read by nobody
  GUEST_ARRAY(float, spare_two, 0x88, kTravellingRibbonPoints);     // 2.0, read by nobody
  GUEST_ARRAY(int32_t, spare_zero, 0xB8, kTravellingRibbonPoints);  // 0, read by nobody
  GUEST_ARRAY(float, point_x, 0xE8, kTravellingRibbonPoints);
  GUEST_ARRAY(float, point_y, 0x118, kTravellingRibbonPoints);
  GUEST_ARRAY(float, point_z, 0x148, kTravellingRibbonPoints);
  GUEST_ARRAY(int32_t, wait, 0x178, kTravellingRibbonPoints);         // frames until the point sets off
  GUEST_ARRAY(int32_t, progress, 0x1A8, kTravellingRibbonPoints);     // frames it has travelled
  GUEST_ARRAY(uint8_t, point_alpha, 0x1D8, kTravellingRibbonPoints);  // the arc kinds' fade
};

// The overlay's read-only data: each point's alpha for kind 0.
GUEST_DATA(kTravellingRibbonSection, 0xE00B2BA0, travelling_ribbon_alphas, guest::GlobalArray<uint8_t, 12>)

// (kind, start x, y, z, end x, y, z, width factor, travel time in frames): the instance
EffectObject effect_59_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float end_x, float end_y,
                            float end_z, float width, int32_t travel_time);
void effect_59_init(guest::Rdram rdram, EffectObject effect);
void effect_59_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_59_render(guest::Rdram rdram, EffectObject effect);
void effect_59_empty(guest::Rdram rdram);  // named by no descriptor, called by nobody
void effect_59_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
