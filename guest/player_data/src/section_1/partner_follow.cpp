// The partner's follow sub-state and the partner's action lock. They grow here with the
// partner's following.

#include "guest/resident_sections.h"
#include "player_data/partner_action.h"
#include "player_data/partner_state.h"

namespace game {

void partner_set_follow_substate(guest::Rdram rdram, int16_t value) { partner_follow_substate(rdram) = value; }
GUEST_FUNCTION(guest::kSection1, 0x800EF3D4, partner_set_follow_substate)

void partner_action_unlock(guest::Rdram rdram) {
  if (partner_action(rdram).lock_count() > 0)
    partner_action(rdram).lock_count() -= 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800EF600, partner_action_unlock)

void partner_action_lock(guest::Rdram rdram) { partner_action(rdram).lock_count() += 1; }
GUEST_FUNCTION(guest::kSection1, 0x800EF628, partner_action_lock)

}  // namespace game
