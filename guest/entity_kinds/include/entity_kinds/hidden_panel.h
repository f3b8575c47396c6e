#pragma once

// The hidden panel: a piece of the floor that a spin-jump landing or a strong hammer
// strike nearby flips over (releasing the item under it the first time) or, too far
// away or weighed down, only bumps. It draws the floor piece it took over.

#include "game_data/entities.h"
#include "game_data/matrix.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct HiddenPanelData : guest::Record<HiddenPanelData, 0x7C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, state, 0x00);
  GUEST_FIELD(int8_t, timer, 0x01);
  GUEST_FIELD(uint8_t, holds_game, 0x02);    // a full flip holds time and the player's actions
  GUEST_FIELD(uint8_t, item_pending, 0x03);  // the item under it is not released yet
  GUEST_FIELD(uint8_t, stood_on, 0x04);      // last frame
  GUEST_FIELD(uint16_t, save_flag, 0x06);    // of the released item
  GUEST_FIELD(int32_t, npc_index, 0x08);     // an NPC on the panel at the last trigger, -1 none
  GUEST_FIELD(uint32_t, npc_bits, 0x0C);     // that NPC's flags 0x208, to be restored
  GUEST_FIELD(int32_t, item, 0x10);
  GUEST_FIELD(int32_t, item_index, 0x14);    // the released item entity, -1 none
  GUEST_ARRAY(int32_t, item_rest, 0x18, 3);  // where it rests, 0x8000 while it does not
  GUEST_FIELD(float, rest_y, 0x24);
  GUEST_FIELD(float, strength, 0x28);    // 10 a full flip, 0.5 a bump
  GUEST_FIELD(float, flip_angle, 0x2C);  // degrees
  GUEST_FIELD(float, spin_speed, 0x30);  // degrees a frame
  GUEST_SUBRECORD(FloatMatrix, pose, 0x34);
  GUEST_FIELD(uint16_t, model_id, 0x74);  // the floor piece
  GUEST_FIELD(uint32_t, vertices, 0x78);
};

inline constexpr int32_t kHiddenPanelDefaultItem = 0x15C;
inline constexpr int32_t kAbilityDetector = 41;

void entity_HiddenPanel_setup_render(guest::Rdram rdram, int32_t slot);
void entity_HiddenPanel_check_detector(guest::Rdram rdram, Entity entity);
void entity_HiddenPanel_hide(guest::Rdram rdram, Entity entity);
void entity_HiddenPanel_idle_step(guest::Rdram rdram, Entity entity);
void entity_HiddenPanel_flip_over(guest::Rdram rdram, Entity entity);
int32_t entity_HiddenPanel_item_on_panel(guest::Rdram rdram, Entity entity);
void entity_HiddenPanel_setup(guest::Rdram rdram, Entity entity);

inline HiddenPanelData hidden_panel_data(guest::Rdram rdram, Entity entity) {
  return HiddenPanelData(rdram, entity.data_buffer());
}

}  // namespace game
