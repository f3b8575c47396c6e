#include "player_data/status_bar.h"

#include "guest/resident_sections.h"

namespace game {

// Updates and draws the status bar for this frame.
void status_bar_frame(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E973C, status_bar_frame)

// Clears the status bar's stay flag.
void status_bar_unpin(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E98C4, status_bar_unpin)

// Resets the status-bar record: hidden, off-screen, counters cleared.
void status_bar_restore(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E9BB0, status_bar_restore)

}  // namespace game
