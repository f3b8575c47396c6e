// The status bar's setters and queries: timed and immediate show and hide, the toggle
// hold, the stay and forced-show flags, the blink channels, the suspend counter and the
// shown values' sync.

#include "calls/player_data.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "player_data/status_bar.h"

namespace game {

namespace {

// Has to fit the int8_t countdown fields, whose largest value is 127.
constexpr int8_t kBlinkFramesOutsideBattle = 120;

bool outside_battle(guest::Rdram rdram) { return game_status(rdram).in_battle() == 0; }

// Does nothing to a bar already shown, so a second call neither extends nor shortens the running
// timer. The height is left alone, and the bar slides in from where it is.
void show_with_timer(guest::Rdram rdram, int16_t timer) {
  const StatusBarRecord bar = status_bar(rdram);
  if (bar.state() == kStatusBarShown)
    return;
  bar.timer() = timer;
  bar.state() = kStatusBarShown;
  // Keeps the bar in place after its timer has run out for as long as the player stands in action
  // state 0.
  bar.wait_for_move() = 1;
}

// A blink start: the duration (where the channel has one) is refreshed on every call,
// the phase restarts only when the channel was off.
void start_blink(guest::Field<uint8_t> on, guest::Field<int8_t> phase) {
  // Callers may ask for a blink on every frame, as the HP count-down does. Restarting the phase
  // each time would hold it at the visible start of the cycle, and nothing would blink.
  if (on == 1)
    return;
  on = 1;
  phase = 0;
}

}  // namespace

// The frames start counting once the bar has finished sliding in.
void status_bar_show_timed(guest::Rdram rdram) { show_with_timer(rdram, 210); }
GUEST_FUNCTION(guest::kSection1, 0x800E9760, status_bar_show_timed)

void status_bar_show_timed_short(guest::Rdram rdram) { show_with_timer(rdram, 105); }
GUEST_FUNCTION(guest::kSection1, 0x800E978C, status_bar_show_timed_short)

void status_bar_hide_now(guest::Rdram rdram) {
  // Jumps straight to the hidden height and drops the pin too, where status_bar_hide leaves both
  // to what comes after. With wait_for_move and shown_by_idle cleared, nothing of the last showing
  // carries over.
  const StatusBarRecord bar = status_bar(rdram);
  bar.pos_y() = kStatusBarHiddenY;
  bar.pinned() = 0;
  bar.timer() = 0;
  bar.state() = kStatusBarHidden;
  bar.wait_for_move() = 0;
  bar.shown_by_idle() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E97E4, status_bar_hide_now)

void status_bar_show_now(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  bar.timer() = 210;
  // Not yet the resting height: the update adds 10 a frame, so the bar goes 0, 10, 20 and settles
  // on the second frame.
  bar.pos_y() = 0;
  bar.pinned() = 0;
  bar.state() = kStatusBarShown;
  bar.wait_for_move() = 1;
  bar.shown_by_idle() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E9810, status_bar_show_now)

void status_bar_clear_input_hold(guest::Rdram rdram) { status_bar(rdram).toggle_disabled() = 0; }
GUEST_FUNCTION(guest::kSection1, 0x800E983C, status_bar_clear_input_hold)

void status_bar_disable_toggle(guest::Rdram rdram) { status_bar(rdram).toggle_disabled() = 1; }
GUEST_FUNCTION(guest::kSection1, 0x800E984C, status_bar_disable_toggle)

int32_t status_bar_can_toggle(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  // A forced or pinned bar can't be toggled, whatever the hold flag says. Otherwise the result is
  // the flag inverted: 0 gives 1, 1 gives 0.
  if (bar.force_show() != 0 || bar.pinned() != 0)
    return 0;
  return 1 - bar.toggle_disabled();
}
GUEST_FUNCTION(guest::kSection1, 0x800E9860, status_bar_can_toggle)

void status_bar_pin(guest::Rdram rdram) { status_bar(rdram).pinned() = 1; }
GUEST_FUNCTION(guest::kSection1, 0x800E9894, status_bar_pin)

void status_bar_pin_shown(guest::Rdram rdram) {
  // Puts the bar at its resting height at once. The state stays as it is, and the slide goes by
  // the state, not by the pin.
  const StatusBarRecord bar = status_bar(rdram);
  bar.pinned() = 1;
  bar.pos_y() = kStatusBarShownY;
}
GUEST_FUNCTION(guest::kSection1, 0x800E98A8, status_bar_pin_shown)

void status_bar_unpin(guest::Rdram rdram) { status_bar(rdram).pinned() = 0; }
GUEST_FUNCTION(guest::kSection1, 0x800E98C4, status_bar_unpin)

int32_t status_bar_is_held(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  // The sum of two flags, so it is 2 when both are set. Test it against 0, not against 1.
  return static_cast<int8_t>(bar.force_show().get()) + static_cast<int8_t>(bar.pinned().get());
}
GUEST_FUNCTION(guest::kSection1, 0x800E98D4, status_bar_is_held)

void status_bar_force_show_on(guest::Rdram rdram) { status_bar(rdram).force_show() = 1; }
GUEST_FUNCTION(guest::kSection1, 0x800E98EC, status_bar_force_show_on)

void status_bar_force_show_off(guest::Rdram rdram) { status_bar(rdram).force_show() = 0; }
GUEST_FUNCTION(guest::kSection1, 0x800E9900, status_bar_force_show_off)

int32_t status_bar_is_shown(guest::Rdram rdram) { return status_bar(rdram).state() == kStatusBarShown ? 1 : 0; }
GUEST_FUNCTION(guest::kSection1, 0x800E9910, status_bar_is_shown)

void status_bar_blink_hp_start(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  // In battle no duration is set. A count of 0 is never counted down, so such a blink lasts until
  // the stop is called.
  if (outside_battle(rdram))
    bar.hp_blink_frames() = kBlinkFramesOutsideBattle;
  start_blink(bar.hp_blink_on(), bar.hp_blink_phase());
}
GUEST_FUNCTION(guest::kSection1, 0x800E9920, status_bar_blink_hp_start)

void status_bar_blink_hp_stop(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  if (bar.hp_blink_on() == 0)
    return;
  // The count goes with the flag, so that a blink begun in battle doesn't inherit frames from one
  // cut short.
  bar.hp_blink_on() = 0;
  bar.hp_blink_phase() = 0;
  bar.hp_blink_frames() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E9964, status_bar_blink_hp_stop)

void status_bar_blink_a_start(guest::Rdram rdram) {
  // This is the FP channel; it works as the HP one does, with the duration set only outside
  // battle.
  const StatusBarRecord bar = status_bar(rdram);
  if (outside_battle(rdram))
    bar.fp_blink_frames() = kBlinkFramesOutsideBattle;
  start_blink(bar.fp_blink_on(), bar.fp_blink_phase());
}
GUEST_FUNCTION(guest::kSection1, 0x800E998C, status_bar_blink_a_start)

// Leaves the FP blink's frame count as it is.
void status_bar_blink_a_stop(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  // When the countdown itself calls this, the count is already 0. A direct call can leave frames
  // behind, which go on counting down.
  if (bar.fp_blink_on() == 0)
    return;
  bar.fp_blink_on() = 0;
  bar.fp_blink_phase() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E99D0, status_bar_blink_a_stop)

void status_bar_blink_coins_start(guest::Rdram rdram) {
  // Called on each frame while the shown coins differ from the player's, so the 120 frames are
  // counted from the moment they match.
  const StatusBarRecord bar = status_bar(rdram);
  if (outside_battle(rdram))
    bar.coin_blink_frames() = kBlinkFramesOutsideBattle;
  start_blink(bar.coin_blink_on(), bar.coin_blink_phase());
}
GUEST_FUNCTION(guest::kSection1, 0x800E99F4, status_bar_blink_coins_start)

void status_bar_blink_coins_stop(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  if (bar.coin_blink_on() == 0)
    return;
  bar.coin_blink_on() = 0;
  bar.coin_blink_phase() = 0;
  bar.coin_blink_frames() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E9A38, status_bar_blink_coins_stop)

void status_bar_blink_gauge_start(guest::Rdram rdram) {
  // Passes the player's full number of bars, so the whole gauge blinks.
  call::status_bar_blink_gauge_start_count(rdram, player_stats(rdram).star_power_bars());
}
GUEST_FUNCTION(guest::kSection1, 0x800E9A60, status_bar_blink_gauge_start)

void status_bar_blink_b_stop(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  // The star-power channel. The stored number of bars stays, but has no effect while the channel
  // is off.
  if (bar.star_power_blink_on() == 0)
    return;
  bar.star_power_blink_on() = 0;
  bar.star_power_blink_phase() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E9A94, status_bar_blink_b_stop)

void status_bar_blink_gauge_start_count(guest::Rdram rdram, int32_t bars) {
  const StatusBarRecord bar = status_bar(rdram);
  // Stored before the on test in start_blink, so a call during a blink changes how many bars take
  // part without restarting the phase.
  bar.star_power_blink_bars() = static_cast<int8_t>(bars);
  start_blink(bar.star_power_blink_on(), bar.star_power_blink_phase());
}
GUEST_FUNCTION(guest::kSection1, 0x800E9AB8, status_bar_blink_gauge_start_count)

void status_bar_blink_points_start(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  // This channel has no countdown, in battle or out: it blinks until status_bar_blink_points_stop.
  start_blink(bar.star_point_blink_on(), bar.star_point_blink_phase());
}
GUEST_FUNCTION(guest::kSection1, 0x800E9AE4, status_bar_blink_points_start)

void status_bar_blink_points_stop(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  if (bar.star_point_blink_on() == 0)
    return;
  bar.star_point_blink_on() = 0;
  bar.star_point_blink_phase() = 0;
}
GUEST_FUNCTION(guest::kSection1, 0x800E9B0C, status_bar_blink_points_stop)

void status_bar_resume(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  // Suspends nest, and each needs its own resume before the bar is drawn again. A resume without a
  // suspend is ignored, which keeps the count from going below 0.
  if (bar.suspend_count() >= 1)
    bar.suspend_count() -= 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800E9B30, status_bar_resume)

void status_bar_suspend(guest::Rdram rdram) { status_bar(rdram).suspend_count() += 1; }
GUEST_FUNCTION(guest::kSection1, 0x800E9B54, status_bar_suspend)

void status_bar_sync_values(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  const PlayerStatsRecord stats = player_stats(rdram);
  // Copying all five values skips the counting, and with it the sounds, the blinks and the sliding
  // in that a difference would set off.
  bar.shown_hp() = stats.hp();
  bar.shown_fp() = stats.fp();
  bar.shown_star_power() = stats.star_power();
  bar.shown_coins() = stats.coins();
  bar.shown_star_points() = stats.star_points();
}
GUEST_FUNCTION(guest::kSection1, 0x800E9B6C, status_bar_sync_values)

}  // namespace game
