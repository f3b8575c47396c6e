#include "game_data/partner_action.h"
#include "guest/resident_sections.h"
#include "player_movement/player_record.h"

namespace game {

void set_inspect_trigger_flag(guest::Rdram rdram, int32_t value) {
  data::inspect_trigger_flag(rdram) = value == 1 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E06C0, set_inspect_trigger_flag)

// While a partner's ability runs, only the ability of partner 3, once it has reached
// its third stage, lets the player interact; otherwise the first three action states do.
int32_t player_interaction_allowed(guest::Rdram rdram) {
  const PartnerActionRecord partner = partner_action(rdram);
  if (partner.partner_ability_active() != 0)
    return partner.partner_ability_id() == 3 && partner.partner_ability_active() >= 3 ? 1 : 0;
  return static_cast<uint8_t>(player_record(rdram).action_state()) < 3 ? 1 : 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E52F8, player_interaction_allowed)

}  // namespace game
