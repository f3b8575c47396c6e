#include "player_data/player_data_reset.h"

#include "guest/resident_sections.h"

namespace game {

// Grows with the player-data record.
void player_data_reset(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E73A0, player_data_reset)

}  // namespace game
