/*
 * Brings the status bar's record to its starting state, creates its HUD elements and rebuilds the
 * bar later without creating them again. Init resets the fields, copies the player's stats into
 * the shown values, hides the bar and then allocates one element for each table row, storing its
 * id in the record. Restore walks the same table and reuses those ids, so init has to run first.
 * The per-frame entry updates and draws the bar, then runs the coin counter. All of them share the
 * one record, which the slide and the timers also work on.
 */
#include "player_data/status_bar.h"

#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "data/player_data.h"
#include "game_data/hud_elements.h"
#include "game_data/player_stats.h"
#include "guest/data.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// The bar's HUD elements and the scripts (cartridge data) they start with. All are drawn
// by the bar itself; the digit elements, re-scripted for each glyph, are frozen too.
using StatusBarElement = guest::Field<int32_t> (StatusBarRecord::*)() const;
// `element` points to the record's accessor for the id, so one table serves both init, which
// writes the ids, and restore, which reads them.
struct StatusBarElementRow {
  StatusBarElement element;
  guest::addr_t script;
  uint32_t flags;
};
// The FP emblem, which the battle menu of the moves that cost FP shows as its title too.
GUEST_DATA(guest::kSection1, 0x80108538, kFpIconScript, guest::addr_t)
constexpr uint32_t kElementFlags = HudElement::kManual;
// The digit elements start frozen; draw_glyph takes the flag off once it has given the element a
// glyph's script.
constexpr uint32_t kDigitElementFlags = HudElement::kManual | HudElement::kFrozen;
// The four digit elements share a starting script because each drawn glyph replaces it.
constexpr StatusBarElementRow kStatusBarElements[] = {
    {&StatusBarRecord::hp_elem_a, 0x80108248, kElementFlags},
    {&StatusBarRecord::hp_elem_b, 0x80108518, kElementFlags},
    {&StatusBarRecord::fp_elem_a, 0x80108270, kElementFlags},
    {&StatusBarRecord::fp_elem_b, data::kFpIconScript, kElementFlags},
    {&StatusBarRecord::coin_elem_a, 0x80108558, kElementFlags},
    {&StatusBarRecord::coin_elem_b, 0x80080FC4, kElementFlags},
    {&StatusBarRecord::star_point_elem_a, 0x801086AC, kElementFlags},
    {&StatusBarRecord::star_point_elem_b, 0x80104BEC, kElementFlags},
    {&StatusBarRecord::hp_digits_elem, 0x80108068, kDigitElementFlags},
    {&StatusBarRecord::fp_digits_elem, 0x80108068, kDigitElementFlags},
    {&StatusBarRecord::star_point_digits_elem, 0x80108068, kDigitElementFlags},
    {&StatusBarRecord::coin_digits_elem, 0x80108068, kDigitElementFlags},
    {&StatusBarRecord::star_power_elem, 0x801083D8, kElementFlags},
};

}  // namespace

void status_bar_init(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  bar.pos_x() = kStatusBarX;
  data::coin_counter_shown(rdram) = 0;
  data::coin_counter_just_closed(rdram) = 0;
  bar.pos_y() = kStatusBarHiddenY;
  bar.state() = kStatusBarShown;  // so that the hide below starts from a shown bar
  bar.timer() = 210;
  bar.wait_for_move() = 0;
  bar.shown_by_idle() = 0;
  bar.pinned() = 0;
  bar.toggle_disabled() = 0;
  bar.force_show() = 0;
  bar.suspend_count() = 0;
  bar.hp_blink_on() = 0;
  bar.hp_blink_phase() = 0;
  bar.hp_blink_frames() = 0;
  bar.fp_blink_on() = 0;
  bar.fp_blink_phase() = 0;
  bar.fp_blink_frames() = 0;
  bar.star_power_blink_on() = 0;
  bar.star_power_blink_phase() = 0;
  bar.star_point_blink_on() = 0;
  bar.star_point_blink_phase() = 0;
  bar.coin_blink_on() = 0;
  bar.coin_blink_phase() = 0;
  bar.coin_blink_frames() = 0;
  bar.star_power_flash_state() = 0;
  bar.star_power_flash_frames() = 0;
  bar.star_power_flash_base() = 0;
  bar.star_power_blink_bars() = 0;
  const PlayerStatsRecord stats = player_stats(rdram);
  // The shown values start equal to the player's. A difference would make the per-frame update
  // count toward them and slide the bar in.
  bar.shown_hp() = stats.hp();
  bar.shown_fp() = stats.fp();
  bar.shown_coins() = stats.coins();
  bar.shown_star_points() = stats.star_points();
  bar.shown_star_power() = stats.star_power();
  bar.coin_counter_saved_pin() = -1;
  bar.coin_counter_close_timer() = 0;
  bar.coin_counter_free_delay() = 0;
  bar.coin_counter_dead_elem_a() = -1;
  // Leaves the bar hidden with timer 0 and wait_for_move 1, overriding the values set above. From
  // there the timer counts the player's idle frames.
  call::status_bar_hide(rdram);
  for (const StatusBarElementRow& row : kStatusBarElements) {
    // The id must be stored before anything is drawn, since the drawing code finds its elements
    // only through the record.
    const int32_t id = call::hud_element_alloc(rdram, row.script);
    (bar.*row.element)() = id;
    call::hud_element_add_flags(rdram, id, row.flags);
    call::hud_element_remove_flags(rdram, id, HudElement::kFilterAverage);
  }
  call::status_bar_sparkle_clear(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800E7934, status_bar_init)

void status_bar_frame(guest::Rdram rdram) {
  // The bar's update may return early when it is gated off or suspended; the coin counter still
  // runs after it.
  call::status_bar_update_and_draw(rdram);
  call::coin_counter_update(rdram);
}
GUEST_FUNCTION(guest::kSection1, 0x800E973C, status_bar_frame)

void status_bar_hide(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  // A bar already hidden keeps its timer, so repeated calls don't restart the idle count. The
  // position isn't touched: the bar slides out over the next frames.
  if (bar.state() == kStatusBarHidden)
    return;
  bar.state() = kStatusBarHidden;
  bar.timer() = 0;
  bar.wait_for_move() = 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800E97B8, status_bar_hide)

void status_bar_restore(guest::Rdram rdram) {
  const StatusBarRecord bar = status_bar(rdram);
  bar.pos_x() = kStatusBarX;
  // Shown state at the hidden height: the bar slides in from the edge, then stays for the 210
  // frames of the timer.
  bar.pos_y() = kStatusBarHiddenY;
  bar.state() = kStatusBarShown;
  bar.timer() = 210;
  bar.wait_for_move() = 0;
  bar.shown_by_idle() = 0;
  bar.pinned() = 0;
  bar.toggle_disabled() = 0;
  bar.force_show() = 0;
  bar.suspend_count() = 0;
  // Clears 13 bytes of the record by raw offset, 0x4A to 0x56 inclusive. A change to the record's
  // layout has to be carried over here by hand.
  for (uint32_t offset = 0x4A; offset <= 0x56; ++offset)
    bar.field<uint8_t>(offset) = 0;
  bar.coin_counter_saved_pin() = -1;
  // Without this the bar would count from its old values to the current ones after the restore.
  call::status_bar_sync_values(rdram);
  for (const StatusBarElementRow& row : kStatusBarElements) {
    const int32_t id = (bar.*row.element)();
    call::hud_element_copy_slot(rdram, id, id);
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E9BB0, status_bar_restore)

}  // namespace game
