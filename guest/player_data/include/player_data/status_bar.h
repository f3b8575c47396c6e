#pragma once

// The functions over the records of game_data/status_bar.h.

#include "game_data/status_bar.h"
#include "script_interpreter/native.h"

namespace game {

// Once a frame: the bar's update and drawing, then the coin counter's step.
void status_bar_frame(guest::Rdram rdram);
void status_bar_update_and_draw(guest::Rdram rdram);
// A glyph in front and `places` right-aligned digits (leading zeros left out).
void status_bar_draw_number(guest::Rdram rdram, int32_t element, int32_t x, int32_t y, int32_t value, int32_t places);
// current, the separator and maximum, two places each.
void status_bar_draw_fraction(guest::Rdram rdram, int32_t element, int32_t x, int32_t y, int32_t current,
                              int32_t maximum);
void coin_counter_update(guest::Rdram rdram);
// The coin-counter window's content (the window-content form).
void coin_counter_draw_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t opacity, int32_t darkening);
void coin_counter_open(guest::Rdram rdram);
// Close the open counter 30 frames after its shown coins have caught up / on the next frame.
void coin_counter_close_delayed(guest::Rdram rdram);
void coin_counter_close_now(guest::Rdram rdram);
// Script function (show): opens the coin counter, or closes it 60 frames later.
int32_t ShowCoinCounter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Show a hiding bar for 210 (105) frames, after which it hides again.
void status_bar_show_timed(guest::Rdram rdram);
void status_bar_show_timed_short(guest::Rdram rdram);
// Starts hiding the bar unless it is hiding already; it hides only once the player moves.
void status_bar_hide(guest::Rdram rdram);
// Put the bar straight out of view (hiding) or at the top of the screen (showing).
void status_bar_hide_now(guest::Rdram rdram);
void status_bar_show_now(guest::Rdram rdram);
// The player's toggle button: taken again / ignored; whether it may toggle the bar now.
void status_bar_clear_input_hold(guest::Rdram rdram);
void status_bar_disable_toggle(guest::Rdram rdram);
int32_t status_bar_can_toggle(guest::Rdram rdram);
// The stay flag: the bar no longer hides or shows by itself.
void status_bar_pin(guest::Rdram rdram);
void status_bar_pin_shown(guest::Rdram rdram);
void status_bar_unpin(guest::Rdram rdram);
// Non-zero while the stay flag or the forced show holds the bar where it is.
int32_t status_bar_is_held(guest::Rdram rdram);
void status_bar_force_show_on(guest::Rdram rdram);
void status_bar_force_show_off(guest::Rdram rdram);
int32_t status_bar_is_shown(guest::Rdram rdram);
// The blink channels: HP, FP (channel A), coins, star power (channel B, the gauge) and
// star points.
void status_bar_blink_hp_start(guest::Rdram rdram);
void status_bar_blink_hp_stop(guest::Rdram rdram);
void status_bar_blink_a_start(guest::Rdram rdram);
void status_bar_blink_a_stop(guest::Rdram rdram);
void status_bar_blink_coins_start(guest::Rdram rdram);
void status_bar_blink_coins_stop(guest::Rdram rdram);
void status_bar_blink_gauge_start(guest::Rdram rdram);
void status_bar_blink_gauge_start_count(guest::Rdram rdram, int32_t bars);
void status_bar_blink_b_stop(guest::Rdram rdram);
void status_bar_blink_points_start(guest::Rdram rdram);
void status_bar_blink_points_stop(guest::Rdram rdram);
// While the suspend counter is non-zero the bar neither moves nor draws.
void status_bar_resume(guest::Rdram rdram);
void status_bar_suspend(guest::Rdram rdram);
// Copies the player's current counters into the bar's shown values at once.
void status_bar_sync_values(guest::Rdram rdram);
// Re-arms the bar when a game mode returns to the field: it slides back in.
void status_bar_restore(guest::Rdram rdram);
// The bar's first set-up for a room: hiding, off-screen, its values from the player data
// and a fresh set of its HUD elements.
void status_bar_init(guest::Rdram rdram);

}  // namespace game
