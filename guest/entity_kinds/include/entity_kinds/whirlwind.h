#pragma once

// The roaming whirlwind: it grows from nothing, roams along paths chosen at random from
// its list, spins two textured parts, faces the camera, and catches the player who comes
// within 50 units.

#include "data/entity_kinds.h"
#include "entity_kinds/kind_overlays.h"
#include "game_data/entities.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct WhirlwindData : guest::Record<WhirlwindData, 0xBC> {
  using Record::Record;
  GUEST_FIELD(int8_t, table_position, 0x01);
  GUEST_FIELD(int8_t, table_frames, 0x02);
  GUEST_FIELD(int8_t, texture_offset, 0x03);
  GUEST_FIELD(float, spin, 0x04);
  GUEST_FIELD(float, inner_angle, 0x08);
  GUEST_FIELD(float, outer_angle, 0x0C);
  GUEST_SUBRECORD(FixedMatrix, inner_matrix, 0x10);
  GUEST_SUBRECORD(FixedMatrix, outer_matrix, 0x50);
  GUEST_FIELD(int16_t, inner_s, 0x90);
  GUEST_FIELD(int16_t, inner_t, 0x92);
  GUEST_FIELD(int16_t, outer_s, 0x94);
  GUEST_FIELD(int16_t, outer_t, 0x96);
  GUEST_FIELD(int16_t, spin_ramp, 0x98);
  GUEST_FIELD(uint32_t, path, 0x9C);
  GUEST_FIELD(uint32_t, paths, 0xA0);  // creation argument 0: path addresses ended by -1
  GUEST_FIELD(int16_t, target_x, 0xA4);
  GUEST_FIELD(int16_t, target_y, 0xA6);
  GUEST_FIELD(int16_t, target_z, 0xA8);
  GUEST_FIELD(int16_t, point, 0xAA);  // word index of the next point
  GUEST_FIELD(float, heading, 0xB8);
};

// A path's end words: stay at the last point, or go back to the first and choose again.
inline constexpr uint32_t kPathStop = 0x80000000, kPathRestart = 0x80000001;

// The texture-offset table {offset, frames}, 0xFF going back to its start, and the
// steering and spin limits and the growth step (overlay data).
GUEST_DATA(kEntityKindOverlay711, 0x802BCA30, kWhirlwindTextureTable, guest::addr_t)
GUEST_DATA(kEntityKindOverlay711, 0x802BCB70, whirlwind_min_right_turn, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay711, 0x802BCB78, whirlwind_min_left_turn, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay711, 0x802BCB80, whirlwind_min_spin_up, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay711, 0x802BCB88, whirlwind_min_spin_down, guest::Global<double>)
GUEST_DATA(kEntityKindOverlay711, 0x802BCB90, whirlwind_growth, guest::Global<double>)

inline constexpr float kWhirlwindReach = 50.0f;

void entity_Whirlwind_init(guest::Rdram rdram, Entity wind);
void entity_Whirlwind_grow(guest::Rdram rdram, Entity wind);
void entity_Whirlwind_idle(guest::Rdram rdram, Entity wind);
void entity_Whirlwind_move(guest::Rdram rdram, Entity wind);
void entity_Whirlwind_next_point(guest::Rdram rdram, Entity wind);
int32_t entity_Whirlwind_near_target(guest::Rdram rdram, Entity wind);
void entity_Whirlwind_step_texture_frames(guest::Rdram rdram, Entity wind);
void entity_Whirlwind_setup_gfx(guest::Rdram rdram, int32_t slot);
void entity_Whirlwind_draw_inner(guest::Rdram rdram, int32_t slot);
void entity_Whirlwind_draw_outer(guest::Rdram rdram, int32_t slot);
void entity_Whirlwind_setup_body_texture(guest::Rdram rdram, int32_t slot);

}  // namespace game
