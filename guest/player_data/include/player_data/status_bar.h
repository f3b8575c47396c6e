#pragma once

// The status bar's entries that the game states call. They grow here with the status
// bar.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

namespace game {

// The status bar's record; only the fields used so far are named.
struct StatusBarRecord : guest::Record<StatusBarRecord, 0x48> {
  using Record::Record;
  GUEST_FIELD(uint8_t, pinned, 0x44);  // the bar no longer hides or shows by itself
};
inline constexpr guest::GlobalRecord<StatusBarRecord> status_bar{0x8010EF58};

void status_bar_frame(guest::Rdram rdram);
void status_bar_hide(guest::Rdram rdram);
void status_bar_hide_immediately(guest::Rdram rdram);
// Copies the player's current counters into the bar's shown values at once.
void status_bar_sync_values(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9B6C, status_bar_sync_values)
// Stops the blinking of the star-power display.
void status_bar_blink_b_stop(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9A94, status_bar_blink_b_stop)
// Makes an open coin counter close on the next frame unless its close countdown runs.
void coin_counter_close_now(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E96C8, coin_counter_close_now)
// Shows a hiding bar for 210 frames, after which it hides again.
void status_bar_show_timed(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9760, status_bar_show_timed)
// Start and stop the blinking of the HP display and of the FP display (channel A).
void status_bar_blink_hp_start(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9920, status_bar_blink_hp_start)
void status_bar_blink_hp_stop(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9964, status_bar_blink_hp_stop)
void status_bar_blink_a_start(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E998C, status_bar_blink_a_start)
void status_bar_blink_a_stop(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E99D0, status_bar_blink_a_stop)
void status_bar_unpin(guest::Rdram rdram);
void status_bar_restore(guest::Rdram rdram);
// Lowers the suspend counter when it is positive; while it is non-zero the bar's own
// show and hide logic does not run.
void status_bar_resume(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9B30, status_bar_resume)
// The bar's first set-up for a room: hidden, off-screen, its values from the player data
// and a fresh set of its HUD elements.
void status_bar_init(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E7934, status_bar_init)

// Byte +0x45 := 0 / 1 (the bar takes / ignores changes), the stay flag set, and the
// suspend counter raised.
void status_bar_accept_changes(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E983C, status_bar_accept_changes)
void status_bar_ignore_changes(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E984C, status_bar_ignore_changes)
void status_bar_pin(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9894, status_bar_pin)
void status_bar_suspend(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9B54, status_bar_suspend)

}  // namespace game
