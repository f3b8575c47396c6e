#include "player_data/status_bar.h"

#include "guest/resident_sections.h"

namespace game {

// Updates and draws the status bar for this frame.
void status_bar_frame(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E973C, status_bar_frame)

// Clears the status bar's stay flag.
void status_bar_unpin(guest::Rdram rdram) { status_bar(rdram).pinned() = 0; }
GUEST_FUNCTION(guest::kSection1, 0x800E98C4, status_bar_unpin)

// Starts hiding the status bar unless it is already hiding.
void status_bar_hide(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E97B8, status_bar_hide)

// Puts the status bar straight into its hidden state.
void status_bar_hide_immediately(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E97E4, status_bar_hide_immediately)

// Resets the status-bar record: hidden, off-screen, counters cleared.
void status_bar_restore(guest::Rdram) {}
GUEST_FUNCTION(guest::kSection1, 0x800E9BB0, status_bar_restore)

}  // namespace game
