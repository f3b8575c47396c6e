#pragma once

// The field status bar: its record, the once-a-frame update and drawing, the setters the
// rest of the game changes it through, and the coin-counter window.
//
// This header holds the records, constants and globals; the functions are declared in
// `player_data/status_bar.h`.

#include "data/game_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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
  GUEST_FIELD(int32_t, coin_counter_elem_a, 0x5C);
  GUEST_FIELD(int32_t, coin_counter_elem_b, 0x60);
  GUEST_FIELD(int32_t, coin_counter_dead_elem_a, 0x64);  // -1: none
  GUEST_FIELD(int32_t, coin_counter_dead_elem_b, 0x68);
  GUEST_FIELD(int8_t, coin_counter_close_timer, 0x6C);
  GUEST_FIELD(int8_t, coin_counter_free_delay, 0x6D);
  GUEST_FIELD(int8_t, coin_counter_saved_pin, 0x6E);  // -1: nothing saved
};
inline constexpr int16_t kStatusBarX = 12, kStatusBarHiddenY = -100, kStatusBarShownY = 18;
inline constexpr int8_t kStatusBarShown = 0, kStatusBarHidden = 1;
inline constexpr guest::GlobalRecord<StatusBarRecord> status_bar{0x8010EF58};

// The coin-counter window and its two HUD scripts.
inline constexpr int32_t kCoinCounterWindow = 20;
GUEST_DATA(guest::kSection1, 0x80109270, kCoinCounterScriptA, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80108558, kCoinCounterScriptB, guest::addr_t)

}  // namespace game
