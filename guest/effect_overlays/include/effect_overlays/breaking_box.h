#pragma once

// Effect 0x42: a game object's box broken into cells 16 units apart, each cell giving a
// piece that flies out, falls under gravity, bounces on the box's floor and tumbles, and
// a camera-facing puff that drifts outward, slows and grows, also stopped by the floor.
// The object itself is drawn through the effect library while the pieces fly; the whole
// effect fades over its last 25 updates and ends after its life.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kBreakingBoxSection, 87);

inline constexpr int32_t kBreakingBoxEffectId = 0x42;
inline constexpr int32_t kBreakingBoxKinds = 3;  // each list table has a word per kind

// One 80-byte record: record 0 the effect, records 1 to n its cells (x outermost, then y,
// then z); a cell's positions are relative to the origin.
struct Effect42Data : guest::Record<Effect42Data, 80> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);      // record 0
  GUEST_FIELD(uint16_t, drawn_id, 0x02);  // record 0: the object drawn each frame
  GUEST_FIELD(float, floor, 0x04);        // record 0: relative to the origin
  GUEST_FIELD(float, x, 0x08);            // record 0: the origin; a cell: its puff's position
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(float, piece_x, 0x14);  // a cell
  GUEST_FIELD(float, piece_y, 0x18);
  GUEST_FIELD(float, piece_z, 0x1C);
  GUEST_FIELD(float, velocity_x, 0x20);  // a cell: its puff's, per update
  GUEST_FIELD(float, velocity_y, 0x24);
  GUEST_FIELD(float, velocity_z, 0x28);
  GUEST_FIELD(float, piece_velocity_x, 0x2C);
  GUEST_FIELD(float, piece_velocity_y, 0x30);
  GUEST_FIELD(float, piece_velocity_z, 0x34);
  GUEST_FIELD(float, puff_size, 0x38);         // record 0
  GUEST_FIELD(float, target_puff_size, 0x3C);  // record 0
  GUEST_FIELD(float, piece_scale, 0x40);       // record 0
  GUEST_FIELD(int32_t, life, 0x44);            // record 0: updates left
  GUEST_FIELD(int32_t, age, 0x48);             // record 0
  GUEST_FIELD(int32_t, alpha, 0x4C);           // record 0: the whole effect's; a cell: its own
};

// The overlay's data, as its image brings it: the lists by kind (puffs, pieces, the
// puffs' set-up), the routines its call-through functions reach, and the factors of the
// entry (piece scale, start velocities) and of the update (puff growth, puff drag, puff
// bounce, piece drag, gravity, piece bounce).
GUEST_DATA(kBreakingBoxSection, 0xE0084E10, breaking_box_puff_lists, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E1C, breaking_box_piece_lists, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E28, breaking_box_puff_setups, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E34, breaking_box_bounds_routine, guest::Global<uint32_t>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E38, breaking_box_routine_b, guest::Global<uint32_t>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E3C, breaking_box_routine_c, guest::Global<uint32_t>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E40, breaking_box_piece_scale_factor, guest::Global<double>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E48, breaking_box_launch_factor, guest::Global<double>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E50, breaking_box_puff_growth, guest::Global<double>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E58, breaking_box_puff_drag, guest::Global<double>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E60, breaking_box_puff_bounce, guest::Global<double>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E68, breaking_box_piece_drag, guest::Global<double>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E70, breaking_box_gravity, guest::Global<double>)
GUEST_DATA(kBreakingBoxSection, 0xE0084E78, breaking_box_piece_bounce, guest::Global<double>)

// (object id, centre x, y, z and size x, y, z outputs): through the bounds routine
int32_t effect_42_get_bounds(guest::Rdram rdram, int32_t id, guest::addr_t cx, guest::addr_t cy, guest::addr_t cz,
                             guest::addr_t sx, guest::addr_t sy, guest::addr_t sz);
uint32_t effect_42_call_extern_b(guest::Rdram rdram, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3);
uint32_t effect_42_call_extern_c(guest::Rdram rdram, uint32_t a0, uint32_t a1, uint32_t a2, uint32_t a3);
// (kind, id of the object broken, id of the object drawn, puff size, a word it does not
// read, life in updates): the instance
EffectObject effect_42_main(guest::Rdram rdram, int32_t kind, int32_t object, int32_t drawn, float puff_size,
                            int32_t unused, int32_t life);
void effect_42_init(guest::Rdram rdram, EffectObject effect);
void effect_42_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_42_render(guest::Rdram rdram, EffectObject effect);
void effect_42_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
