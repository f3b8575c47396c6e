#include "player_data/partner_state.h"

#include "guest/resident_sections.h"
#include "player_data/partner_action.h"
#include "player_movement/player_record.h"

namespace game {

int32_t partner_request_change_quick(guest::Rdram rdram, int32_t partner) {
  if (partner == partner_current(rdram))
    return 1;
  partner_change_pending(rdram) = 1;
  partner_requested(rdram) = partner;
  partner_action(rdram).partner_ability_active() = 0;
  partner_action(rdram).ability_sub_flag() = 0;
  int32_t command;
  if (partner_current(rdram) != 0) {
    command = partner != 0 ? kPartnerCommandSwapQuick : kPartnerCommandPutAway;
  } else {
    // The new partner comes out where the player stands.
    const PlayerRecord player = player_record(rdram);
    partner_saved_pos(rdram).x() = player.pos_x();
    partner_saved_pos(rdram).y() = player.pos_y();
    partner_saved_pos(rdram).z() = player.pos_z();
    command = kPartnerCommandBringOut;
  }
  partner_command_request(rdram) = command;
  return command;
}
GUEST_FUNCTION(guest::kSection1, 0x800EB200, partner_request_change_quick)

void partner_state_reset(guest::Rdram rdram) {
  partner_current(rdram) = 0;
  partner_change_pending(rdram) = 0;
  partner_command_request(rdram) = 0;
  partner_entry_mode(rdram) = 0;
  partner_descriptor(rdram) = 0;
  const PartnerActionRecord action = partner_action(rdram);
  action.partner_ability_active() = 0;
  action.partner_ability_id() = 0;
  action.ability_sub_flag() = 0;
  action.follow_button_flag() = 0;
  action.lock_count() = 0;
  action.cleared_358() = 0;
  partner_saved_pos(rdram).x() = 0.0f;
  partner_saved_pos(rdram).y() = 0.0f;
  partner_saved_pos(rdram).z() = 0.0f;
}
GUEST_FUNCTION(guest::kSection1, 0x800EB580, partner_state_reset)

}  // namespace game
