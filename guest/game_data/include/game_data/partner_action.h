#pragma once

// The partner's action state: whether its field ability is in use and which partner's
// ability it is. The partner overlays write it; it is cleared whole at room load.

#include "guest/global.h"
#include "recomp/guest_record.h"

namespace game {

struct PartnerActionRecord : guest::Record<PartnerActionRecord, 0x360> {
  using Record::Record;
  GUEST_FIELD(uint8_t, partner_ability_active, 0x00);  // non-zero while the ability is in use
  GUEST_FIELD(uint8_t, ability_sub_flag, 0x01);        // cleared by the reset and by a change request
  GUEST_FIELD(uint8_t, follow_button_flag, 0x02);      // cleared by the follow updates
  GUEST_FIELD(uint8_t, partner_ability_id, 0x03);      // partner number of the ability in use
  // The inputs of the controller that drives the partner, copied every frame (0 while
  // the action lock is held); some partners' abilities read them instead of the player's.
  GUEST_FIELD(int16_t, stick_x, 0x04);
  GUEST_FIELD(int16_t, stick_y, 0x06);
  GUEST_FIELD(uint32_t, held_buttons, 0x08);
  GUEST_FIELD(uint32_t, pressed_buttons, 0x0C);
  GUEST_FIELD(uint32_t, repeat_buttons, 0x10);
  GUEST_FIELD(int8_t, lock_count, 0x14);  // nesting count of the partner's action lock
  // A copy of the partner NPC's record that an ability keeps across a battle.
  GUEST_ARRAY(uint32_t, saved_npc_words, 0x18, 0x340 / 4);
  GUEST_FIELD(uint32_t, cleared_358, 0x358);  // cleared by the reset
};

inline constexpr guest::GlobalRecord<PartnerActionRecord> partner_action{0x8010EBB0};

}  // namespace game
