#include "player_data/status_bar_sparkles.h"

#include "guest/resident_sections.h"

namespace game {

void status_bar_sparkle_clear(guest::Rdram rdram) { status_bar_sparkles(rdram).active() = 0; }
GUEST_FUNCTION(guest::kSection1, 0x800F0D5C, status_bar_sparkle_clear)

}  // namespace game
