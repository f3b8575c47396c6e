#pragma once

// Switches: triggered by standing on them, by the hammer or by a heavy landing, they
// squash and stretch, settle onto the ground and set their save flag; the press switch
// sinks under a heavy landing. Two set-up variants pair switches or make a large one.

#include "data/entity_kinds.h"
#include "game_data/entities.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct SwitchData : guest::Record<SwitchData, 0x2C> {
  using Record::Record;
  GUEST_FIELD(float, fall_speed, 0x00);
  GUEST_FIELD(float, across_velocity, 0x04);    // of scale x and z
  GUEST_FIELD(float, vertical_velocity, 0x08);  // of scale y
  GUEST_FIELD(int8_t, across_phase, 0x10);
  GUEST_FIELD(int8_t, vertical_phase, 0x11);
  GUEST_FIELD(float, base_across_scale, 0x14);
  GUEST_FIELD(float, base_vertical_scale, 0x18);
  GUEST_FIELD(float, amplitude, 0x1C);
  GUEST_FIELD(uint16_t, save_flag, 0x20);  // of the second flag array
  GUEST_FIELD(uint16_t, press_countdown, 0x22);
  GUEST_FIELD(uint16_t, animation_calls, 0x24);  // base switch
  GUEST_FIELD(uint32_t, linked_switch, 0x28);    // the Entity, 0 none
};

// The press switch's steps (the section's read-only data).
GUEST_DATA(guest::kSection5, 0x802EB000, press_switch_sink_step, guest::Global<double>)
GUEST_DATA(guest::kSection5, 0x802EB008, press_switch_rise_step, guest::Global<double>)
// The switch that the next linked switch pairs with (see entity_base_switch_link_init).
GUEST_DATA(guest::kNoSection, 0x802EB3A0, remembered_switch, guest::Global<uint32_t>)

inline constexpr uint32_t kPlayerFlag2SwitchesPlaced = 0x01000000;

void entity_switch_init_common(guest::Rdram rdram, Entity entity);
void entity_switch_init_scale_state(guest::Rdram rdram, Entity entity);
void entity_switch_settle_on_ground(guest::Rdram rdram, Entity entity);
void entity_switch_idle(guest::Rdram rdram, Entity entity);
void entity_RedSwitch_animate_scale(guest::Rdram rdram, Entity entity);
void entity_base_switch_animate_scale(guest::Rdram rdram, Entity entity);
void entity_switch_set_save_flag(guest::Rdram rdram, Entity entity);
void entity_press_switch_check_landing(guest::Rdram rdram, Entity entity);
void entity_press_switch_await_landing(guest::Rdram rdram, Entity entity);
void entity_press_switch_await_release(guest::Rdram rdram, Entity entity);
void entity_press_switch_sink(guest::Rdram rdram, Entity entity);
void entity_press_switch_rise(guest::Rdram rdram, Entity entity);
void entity_base_switch_link_init(guest::Rdram rdram, Entity entity);
void entity_large_switch_init(guest::Rdram rdram, Entity entity);

inline SwitchData switch_data(guest::Rdram rdram, Entity entity) { return SwitchData(rdram, entity.data_buffer()); }

}  // namespace game
