#pragma once

// The status bar's entries that the game states call. They grow here with the status
// bar.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

namespace game {

// The status bar's record. Its thirteen HUD elements come first: the decorations of each
// group, the elements re-scripted for each glyph of a number, and the gauge's segment.
struct StatusBarRecord : guest::Record<StatusBarRecord, 0x70> {
  using Record::Record;
  GUEST_FIELD(int32_t, hp_elem_a, 0x00);
  GUEST_FIELD(int32_t, hp_elem_b, 0x04);
  GUEST_FIELD(int32_t, fp_elem_a, 0x08);
  GUEST_FIELD(int32_t, fp_elem_b, 0x0C);
  GUEST_FIELD(int32_t, coin_elem_a, 0x10);
  GUEST_FIELD(int32_t, coin_elem_b, 0x14);
  GUEST_FIELD(int32_t, star_point_elem_a, 0x18);
  GUEST_FIELD(int32_t, star_point_elem_b, 0x1C);
  GUEST_FIELD(int32_t, hp_digits_elem, 0x20);
  GUEST_FIELD(int32_t, fp_digits_elem, 0x24);
  GUEST_FIELD(int32_t, star_point_digits_elem, 0x28);
  GUEST_FIELD(int32_t, coin_digits_elem, 0x2C);
  GUEST_FIELD(int32_t, star_power_elem, 0x30);
  GUEST_FIELD(int16_t, pos_x, 0x34);
  GUEST_FIELD(int16_t, pos_y, 0x36);  // 18 fully shown, -100 fully hidden
  GUEST_FIELD(int16_t, timer, 0x38);
  GUEST_FIELD(int8_t, state, 0x3A);  // 0 shown (slides in), 1 hidden (slides out)
  GUEST_FIELD(uint8_t, wait_for_move, 0x3B);
  GUEST_FIELD(uint8_t, shown_by_idle, 0x3C);
  GUEST_FIELD(int8_t, shown_hp, 0x3D);
  GUEST_FIELD(int8_t, shown_fp, 0x3E);
  GUEST_FIELD(int16_t, shown_coins, 0x40);
  GUEST_FIELD(int16_t, shown_star_points, 0x42);
  GUEST_FIELD(uint8_t, pinned, 0x44);  // the bar no longer hides or shows by itself
  GUEST_FIELD(uint8_t, toggle_disabled, 0x45);
  GUEST_FIELD(uint8_t, force_show, 0x46);
  GUEST_FIELD(int8_t, suspend_count, 0x47);
  GUEST_FIELD(int16_t, shown_star_power, 0x48);
  // The blink channels: on, phase and, for some, the frames until the blink stops (0: no
  // limit).
  GUEST_FIELD(uint8_t, hp_blink_on, 0x4A);
  GUEST_FIELD(int8_t, hp_blink_phase, 0x4B);
  GUEST_FIELD(int8_t, hp_blink_frames, 0x4C);
  GUEST_FIELD(uint8_t, fp_blink_on, 0x4D);
  GUEST_FIELD(int8_t, fp_blink_phase, 0x4E);
  GUEST_FIELD(int8_t, fp_blink_frames, 0x4F);
  GUEST_FIELD(uint8_t, star_power_blink_on, 0x50);
  GUEST_FIELD(int8_t, star_power_blink_phase, 0x51);
  GUEST_FIELD(uint8_t, star_point_blink_on, 0x52);
  GUEST_FIELD(int8_t, star_point_blink_phase, 0x53);
  GUEST_FIELD(uint8_t, coin_blink_on, 0x54);
  GUEST_FIELD(int8_t, coin_blink_phase, 0x55);
  GUEST_FIELD(int8_t, coin_blink_frames, 0x56);
  // The star-power flash: 0 none, 1 start requested, 2 flashing.
  GUEST_FIELD(int8_t, star_power_flash_state, 0x57);
  GUEST_FIELD(int8_t, star_power_flash_frames, 0x58);
  GUEST_FIELD(int8_t, star_power_flash_base, 0x59);
  GUEST_FIELD(int8_t, star_power_blink_bars, 0x5A);
  GUEST_FIELD(int32_t, coin_counter_dead_elem_a, 0x64);  // -1: none
  GUEST_FIELD(int8_t, coin_counter_close_timer, 0x6C);
  GUEST_FIELD(int8_t, coin_counter_free_delay, 0x6D);
  GUEST_FIELD(int8_t, coin_counter_saved_pin, 0x6E);  // -1: nothing saved
};
inline constexpr int16_t kStatusBarX = 12, kStatusBarHiddenY = -100;
inline constexpr int8_t kStatusBarShown = 0, kStatusBarHidden = 1;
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
// Opens the coin counter's window and sets its open flag.
void coin_counter_open(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9518, coin_counter_open)
// Clears the status bar's force-show flag.
void status_bar_force_show_off(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9900, status_bar_force_show_off)
// Sets the status bar's force-show flag.
void status_bar_force_show_on(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E98EC, status_bar_force_show_on)
// Closes the coin counter 60 frames from now unless a close countdown runs.
void coin_counter_close_later(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E9698, coin_counter_close_later)
// Starts showing a hiding status bar.
void status_bar_show(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800E978C, status_bar_show)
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
