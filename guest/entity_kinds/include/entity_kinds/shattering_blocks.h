#pragma once

// Breakable blocks: the shattering entity a broken block leaves, whose 24 fragments fly
// out, fall, bounce, glance off walls, spin and fade; and the breakable blocks' squash.

#include "data/entity_kinds.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct ShatteringBlockData : guest::Record<ShatteringBlockData, 0x250> {
  using Record::Record;
  static constexpr int32_t kFragments = 24;
  GUEST_ARRAY(uint16_t, fragment_flags, 0x00, 25);  // 0x1 set up on the ground, 0x2 above it
  GUEST_FIELD(uint32_t, display_lists, 0x34);       // the fragments' table in the kind's data
  GUEST_FIELD(float, base_y, 0x38);
  GUEST_FIELD(int16_t, opacity, 0x3C);
  GUEST_FIELD(int16_t, fade_delay, 0x3E);
  GUEST_ARRAY(int8_t, state, 0x40, 25);
  GUEST_ARRAY(int8_t, spin, 0x59, 25);
  GUEST_ARRAY(uint8_t, heading, 0x72, 25);
  GUEST_ARRAY(uint8_t, rotation_x, 0x8B, 25);  // 256 steps a turn
  GUEST_ARRAY(uint8_t, rotation_y, 0xA4, 25);
  GUEST_ARRAY(float, x, 0xC0, 25);
  GUEST_ARRAY(float, y, 0x124, 25);
  GUEST_ARRAY(float, z, 0x188, 25);
  GUEST_ARRAY(float, vertical_speed, 0x1EC, 25);
};

// The fragments' constants (the section's read-only data).
GUEST_DATA(guest::kSection5, 0x802EB130, fragment_launch_spread, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB138, fragment_heading_scale, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB140, fragment_sink_step, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB148, fragment_gravity, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB150, fragment_speed_floor, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB158, fragment_wall_radians, guest::Global<double>)

void entity_breakable_block_create_shattering_entity(guest::Rdram rdram, Entity entity);
void entity_shattering_block_init(guest::Rdram rdram, Entity entity);
void entity_shattering_block_setup_fragments(guest::Rdram rdram, Entity entity, uint32_t table, uint32_t matrices);
void entity_shattering_block_update_fragments(guest::Rdram rdram, Entity entity);
void entity_shattering_block_draw_fragments(guest::Rdram rdram, int32_t slot);
void entity_breakable_block_squash_init(guest::Rdram rdram, Entity entity);
void entity_breakable_block_squash_update(guest::Rdram rdram, Entity entity);

inline ShatteringBlockData shattering_data(guest::Rdram rdram, Entity entity) {
  return ShatteringBlockData(rdram, entity.data_buffer());
}

}  // namespace game
