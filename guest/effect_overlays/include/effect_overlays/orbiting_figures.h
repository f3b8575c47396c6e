#pragma once

// Effect 0x78, the orbiting figures: one larger central figure facing the camera and eight
// small figures round it, figure 0 above the centre of a ring and figures 1 to 7 circling
// the ring at a steady angular speed. The small figures behind the central one (z at most
// its z) are drawn before it, the others after. The central figure's height is lowered by
// its level (255: not at all). Its owner steers it through the record: the ring's radius,
// centre and speed, figure 0's height, the level, the colours, and per figure whether it
// is drawn and whether it holds its place.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kOrbitingFiguresSection, 139);

inline constexpr int32_t kOrbitingFiguresEffectId = 0x78;
inline constexpr int32_t kOrbitingFigureCount = 8;
inline constexpr int32_t kOrbitingFigureDrawn = 0x1, kOrbitingFigureHeld = 0x2;

// One small figure.
struct Effect78Figure : guest::Record<Effect78Figure, 28> {
  using Record::Record;
  GUEST_FIELD(int32_t, flags, 0x00);  // kOrbitingFigureDrawn, kOrbitingFigureHeld
  GUEST_FIELD(float, x, 0x04);        // where the orbit puts it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, held_x, 0x10);  // follows x, y, z while the figure is not held
  GUEST_FIELD(float, held_y, 0x14);
  GUEST_FIELD(float, held_z, 0x18);
};

struct Effect78Part : guest::Record<Effect78Part, 316> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);  // the central figure
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgba, 0x18, 4);  // low bytes drawn
  GUEST_ARRAY(int32_t, env_rgba, 0x28, 4);
  GUEST_FIELD(float, scale, 0x38);
  GUEST_FIELD(int32_t, level, 0x3C);         // 255: no height offset
  GUEST_FIELD(float, orbit_speed, 0x40);     // degrees a frame
  GUEST_FIELD(float, orbit_angle, 0x44);     // degrees, never wrapped
  GUEST_FIELD(float, orbit_radius, 0x48);
  GUEST_FIELD(float, ring_x, 0x4C);
  GUEST_FIELD(float, ring_y, 0x50);
  GUEST_FIELD(float, ring_z, 0x54);
  GUEST_FIELD(float, top_height, 0x58);  // figure 0 above the ring's centre
  GUEST_SUBRECORDS(Effect78Figure, figure, 0x5C, 8);
};

// The overlay's data, as its image brings it: the central figure's two lists, each small
// figure's two, and the factors of the central figure's height offset and scale.
GUEST_DATA(kOrbitingFiguresSection, 0xE010CA10, orbiting_figures_centre_second_list, guest::Global<uint32_t>)
GUEST_DATA(kOrbitingFiguresSection, 0xE010CA14, orbiting_figures_centre_first_list, guest::Global<uint32_t>)
GUEST_DATA(kOrbitingFiguresSection, 0xE010CA18, orbiting_figures_second_lists, guest::GlobalArray<uint32_t, 8>)
GUEST_DATA(kOrbitingFiguresSection, 0xE010CA38, orbiting_figures_first_lists, guest::GlobalArray<uint32_t, 8>)
GUEST_DATA(kOrbitingFiguresSection, 0xE010CA60, orbiting_figures_level_divisor, guest::Global<double>)
GUEST_DATA(kOrbitingFiguresSection, 0xE010CA68, orbiting_figures_scale_factor, guest::Global<double>)

// (kind: 0 hides figure 0, x, y, z, scale, duration: 0 or less lasts until ended): the
// instance
EffectObject effect_78_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_78_init(guest::Rdram rdram, EffectObject effect);
void effect_78_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_78_render(guest::Rdram rdram, EffectObject effect);
void effect_78_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
