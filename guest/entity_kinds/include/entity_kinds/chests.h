#pragma once

// Chests and the giant chest: opened by an inspect from the front, the lid lifts,
// pauses, swings open with a rebound and later closes to a resting angle; the giant
// chest raises its equipment, carries it to the player in an arc and sets the level.

#include "data/entity_kinds.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct ChestData : guest::Record<ChestData, 0x38> {
  using Record::Record;
  GUEST_FIELD(uint16_t, save_flag, 0x00);
  GUEST_FIELD(uint16_t, scene_timer, 0x02);
  GUEST_FIELD(uint8_t, substate, 0x04);    // the giant chest's item scene, then the closing
  GUEST_FIELD(uint8_t, open_state, 0x05);  // 0 to 5
  GUEST_FIELD(uint8_t, lid_timer, 0x06);
  GUEST_FIELD(uint8_t, giant, 0x07);       // the end of the opening continues the list
  GUEST_FIELD(float, lid_angle, 0x08);     // degrees about the hinge; negative is open
  GUEST_FIELD(float, lid_phase, 0x0C);     // degrees
  GUEST_FIELD(int32_t, item, 0x10);        // 0 empty, -1 taken or already open
  GUEST_FIELD(int32_t, item_index, 0x14);  // the giant chest's shown item entity
  GUEST_FIELD(float, item_x, 0x18);
  GUEST_FIELD(float, item_y, 0x1C);
  GUEST_FIELD(float, item_z, 0x20);
  GUEST_FIELD(float, sweep_angle, 0x24);
  GUEST_FIELD(float, arc_angle, 0x28);
  GUEST_FIELD(float, rise_speed, 0x2C);
  GUEST_FIELD(uint8_t, item_may_be_taken, 0x30);
  GUEST_FIELD(uint32_t, sparkle, 0x34);  // the item's sparkle effect instance
};

GUEST_DATA(guest::kSection5, 0x802EAD7C, kChestOpenedList, guest::addr_t)
GUEST_DATA(guest::kSection5, 0x802EB320, giant_chest_rise_slowdown, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB328, giant_chest_descent_threshold, guest::Global<double>)

void entity_GiantChest_start_area_script(guest::Rdram rdram, Entity entity);
void entity_GiantChest_start_area_script_b(guest::Rdram rdram, Entity entity);
void entity_Chest_setup_render(guest::Rdram rdram, int32_t slot);
void entity_Chest_check_opened(guest::Rdram rdram, Entity entity);
void entity_Chest_idle_step(guest::Rdram rdram, Entity entity);
void entity_Chest_start_opening(guest::Rdram rdram, Entity entity);
void entity_Chest_open(guest::Rdram rdram, Entity entity);
void entity_Chest_close(guest::Rdram rdram, Entity entity);
void entity_GiantChest_end_sparkle(guest::Rdram rdram, Entity entity);
void entity_GiantChest_present_item(guest::Rdram rdram, Entity entity);
void entity_GiantChest_give_equipment(guest::Rdram rdram, Entity entity);

inline ChestData chest_data(guest::Rdram rdram, Entity entity) { return ChestData(rdram, entity.data_buffer()); }

}  // namespace game
