#pragma once

// The burst box: landed on in a jump it bursts into 35 fragments that fly apart, bounce
// twice, fade and sink; the command list goes on once they are all gone, and a further
// callback gives the box's item.

#include "data/entity_kinds.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "recomp/guest_record.h"

namespace game {

inline constexpr int32_t kBurstBoxFragments = 35;

struct BurstBoxData : guest::Record<BurstBoxData, 0x394> {
  using Record::Record;
  GUEST_FIELD(int32_t, item, 0x000);             // creation argument 0; -1 none
  GUEST_FIELD(int16_t, save_flag, 0x004);        // -1 none
  GUEST_FIELD(uint32_t, fragment_lists, 0x008);  // words whose low halves are list offsets
  GUEST_FIELD(float, base_height, 0x00C);
  GUEST_ARRAY(int8_t, state, 0x010, 36);        // 0 flying, 1 bouncing, 2 fading, 3 gone
  GUEST_ARRAY(uint8_t, heading, 0x034, 36);     // 1/256 turns; the opacity while fading
  GUEST_ARRAY(uint8_t, rotation_x, 0x058, 36);  // 1/256 turns
  GUEST_ARRAY(uint8_t, rotation_y, 0x07C, 36);
  GUEST_ARRAY(uint8_t, speed, 0x0A0, 36);  // horizontal speed x 10
  GUEST_ARRAY(float, spin, 0x0C4, 36);     // the sink speed while fading
  GUEST_ARRAY(float, x, 0x154, 36);
  GUEST_ARRAY(float, y, 0x1E4, 36);
  GUEST_ARRAY(float, z, 0x274, 36);
  GUEST_ARRAY(float, vy, 0x304, 36);
};

// Doubles of the section's data (cartridge data).
GUEST_DATA(guest::kSection5, 0x802EB350, burst_box_spin_decay, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB358, burst_box_fall_gravity, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB360, burst_box_rise_gravity, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB368, burst_box_fall_limit, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB370, burst_box_item_height, guest::Global<double>)
// The entity-model command list of the burst box (cartridge data).
GUEST_DATA(guest::kSection5, 0x802EAE7C, kBurstBoxModelCommands, guest::addr_t)

inline constexpr uint32_t kBurstBoxFragmentLists = 0x0A004350, kBurstBoxFragmentMatrices = 0x0A0026F0;
inline constexpr float kBurstBoxScaleY = 0.857142866f;
inline constexpr int32_t kBurstBoxSound = 0x20AE;
inline constexpr int32_t kBurstBoxItemSpawn = 10;

void entity_BurstBox_init(guest::Rdram rdram, Entity box);
int32_t entity_BurstBox_handle_collision(guest::Rdram rdram, Entity box);
void entity_BurstBox_start_burst(guest::Rdram rdram, Entity box);
void entity_BurstBox_setup_fragments(guest::Rdram rdram, Entity box, uint32_t lists, uint32_t matrices);
void entity_BurstBox_update_fragments(guest::Rdram rdram, Entity box);
void entity_BurstBox_draw_fragments(guest::Rdram rdram, int32_t slot);
void entity_BurstBox_spawn_item(guest::Rdram rdram, Entity box);

}  // namespace game
