// The status bar's once-a-frame update (the shown values counting toward the player's,
// the slide in and out with its timers) and its drawing: two boxes, four groups of
// decorations and numbers under their blink channels, and the star-power gauge.

#include <type_traits>

#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/hud_elements.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "hud_sprites/box_render.h"
#include "player_data/status_bar.h"
#include "player_data/status_bar_sparkles.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

// The glyph tables of the numbers and the gauge's segment scripts.
GUEST_DATA(guest::kSection1, 0x800F7F80, kDigitScripts, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x800F7FA8, kNumberPrefixScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x800F7FAC, kFractionSeparatorScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x800F7FB0, kLitSmallSegmentScripts, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x800F7FCC, kLitLargeSegmentScripts, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x800F7FE8, kSmallSegmentOffsets, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x801083B0, kEmptySmallSegmentScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x801084F0, kEmptyLargeSegmentScript, guest::addr_t)

constexpr int32_t kSoundHpRise = 0x213, kSoundFpRise = 0x217;
// Frames the bar stays once it has slid in: after a value change, under a forced show and after
// the player has stood idle.
constexpr int16_t kTimerValueChanged = 70, kTimerForcedShow = 42, kTimerTimedShow = 210;
constexpr int16_t kIdleFramesBeforeShow = 240;
constexpr int32_t kMaxStarPointLevel = 27;
// Two bits tested together: either one keeps the idle count at 0.
constexpr uint32_t kPlayerActionsLocked = 0x3000;
// The bar's clip: (12, 20) to (308, 220).
constexpr gbi::Command kStatusBarScissor = gbi::set_scissor({0, 12 * 4, 20 * 4, 308 * 4, 220 * 4});

// The bar's two boxes: the HP and FP half, and the star points and coins.
struct BarBox {
  int32_t style, dx, width, height;
};
// The boxes join without a gap: the second begins at 174, where the first ends, and the pair is
// 296 pixels wide.
constexpr BarBox kBarBoxes[] = {{5, 0, 174, 35}, {6, 174, 122, 25}};

bool in_battle(guest::Rdram rdram) { return game_status(rdram).in_battle() != 0; }

int32_t save_byte_0(guest::Rdram rdram) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), ScriptArgWord::variable(VarSpace::SaveBytes, 0).word);
}

// The frame's gate: nothing of the bar runs outside the field's normal play.
bool bar_gated_off(guest::Rdram rdram) {
  // Each condition alone is enough to stop the bar. The save byte is last, so the interpreter is
  // asked only when the cheaper tests have passed.
  const GameStatusRecord gs = game_status(rdram);
  return (static_cast<uint8_t>(gs.intro_chapter()) & 0x80) == 0 || gs.demo_state() != 0 ||
         (gs.character_flags() & 1) != 0 || save_byte_0(rdram) >= 0x60;
}

// A blink channel: its group is visible for `visible` of every `cycle` frames.
struct BlinkChannel {
  guest::Field<uint8_t> (StatusBarRecord::*on)() const;
  guest::Field<int8_t> (StatusBarRecord::*phase)() const;
  int8_t visible, cycle;
};
// Phases 0 to 8 are visible and 9 to 12 hidden: nine frames on, four off.
constexpr BlinkChannel kHpBlink{&StatusBarRecord::hp_blink_on, &StatusBarRecord::hp_blink_phase, 9, 13};
constexpr BlinkChannel kFpBlink{&StatusBarRecord::fp_blink_on, &StatusBarRecord::fp_blink_phase, 9, 13};
constexpr BlinkChannel kStarPointBlink{&StatusBarRecord::star_point_blink_on, &StatusBarRecord::star_point_blink_phase,
                                       9, 13};
constexpr BlinkChannel kCoinBlink{&StatusBarRecord::coin_blink_on, &StatusBarRecord::coin_blink_phase, 9, 13};
constexpr BlinkChannel kStarPowerBlink{&StatusBarRecord::star_power_blink_on, &StatusBarRecord::star_power_blink_phase,
                                       6, 9};

// Whether the channel's group is drawn this frame; advances the phase.
bool blink_visible(StatusBarRecord bar, const BlinkChannel& channel) {
  // A channel that is off always shows its group and leaves the phase alone.
  if ((bar.*channel.on)() == 0)
    return true;
  const guest::Field<int8_t> phase = (bar.*channel.phase)();
  bool visible = phase < channel.visible;
  // Phase 13 of a 13-frame cycle is phase 0 of the next: it is set back, shown and then advanced
  // to 1, so no frame is lost at the wrap.
  if (phase >= channel.cycle) {
    phase = 0;
    visible = true;
  }
  phase += 1;
  return visible;
}

// The typed call of a setter without arguments.
using SetterCall = std::remove_cvref_t<decltype(call::status_bar_blink_hp_stop)>;

// Counts a channel's frames down; its stop runs on the frame they reach 0.
void count_blink_frames(guest::Rdram rdram, guest::Field<int8_t> frames, const SetterCall& stop) {
  // A count of 0 means no time limit, not an expired one, so stop isn't called for it.
  if (frames > 0) {
    frames -= 1;
    if (frames == 0)
      stop(rdram);
  }
}

// One element serves for many glyphs, so the script and position are set and the glyph drawn
// before the next call replaces them.
void draw_glyph(guest::Rdram rdram, int32_t element, guest::addr_t script, int32_t x, int32_t y) {
  call::hud_element_change_script(rdram, element, script);
  call::hud_element_set_screen_pos(rdram, element, x, y);
  call::hud_element_remove_flags(rdram, element, HudElement::kFrozen);
  call::hud_element_draw_batched(rdram, element);
}

void draw_at(guest::Rdram rdram, int32_t element, int32_t x, int32_t y) {
  call::hud_element_set_screen_pos(rdram, element, x, y);
  call::hud_element_draw_batched(rdram, element);
}

// `places` digits of value from x, 8 pixels apart, leading zeros left out but keeping
// their places.
void draw_digits(guest::Rdram rdram, int32_t element, int32_t x, int32_t y, int32_t value, int32_t places) {
  int32_t digits[10] = {};
  // Limited to the size of the array. A value with more digits than places loses its high ones:
  // 1234 in three places draws 234.
  places = places > 10 ? 10 : places;
  for (int32_t i = places - 1; i >= 0; --i) {
    digits[i] = value % 10;
    value /= 10;
  }
  bool drawn = false;
  for (int32_t i = 0; i < places; ++i) {
    const int32_t digit = digits[i];
    // The last place is always drawn, so 0 shows as a single 0. In three places 7 draws only at x
    // + 16, while 105 keeps its inner zero because a digit was drawn before it.
    if (digit != 0 || drawn || i == places - 1) {
      drawn = true;
      // A negative value's digits have no glyph: they draw as 0.
      const int32_t glyph = digit < 0 ? 0 : digit;
      draw_glyph(rdram, element, guest::load<uint32_t>(rdram, data::kDigitScripts + 4 * glyph), x + 8 * i, y);
    }
  }
}

// One frame's movement of the shown values toward the player's.
void count_shown_values(guest::Rdram rdram, StatusBarRecord bar) {
  const PlayerStatsRecord stats = player_stats(rdram);
  if (!in_battle(rdram) && stats.coins() != bar.shown_coins())
    call::status_bar_blink_coins_start(rdram);
  const int32_t gap = stats.coins() - bar.shown_coins();
  // Moves a fifth of the gap, rounded away from 0: a gap of 12 moves 3, then 9 moves 2, and a gap
  // of 1 still moves 1. The shown coins therefore always arrive and never overshoot.
  bar.shown_coins() += static_cast<int16_t>(gap >= 0 ? (gap + 4) / 5 : (gap - 4) / 5);

  // Coins and star points are not among these, so a change in them doesn't bring the bar in.
  const bool changed[] = {bar.shown_hp() != stats.hp(), bar.shown_fp() != stats.fp(),
                          bar.shown_star_power() != stats.star_power()};
  for (const bool differs : changed) {
    if (differs && bar.pinned() == 0) {
      // Set again on each frame while a value differs, so the 70 frames run from the moment the
      // shown value has caught up.
      bar.timer() = kTimerValueChanged;
      if (bar.state() != kStatusBarShown) {
        bar.state() = kStatusBarShown;
        // Lets the bar leave when the timer ends even if the player is standing still. A bar
        // already on screen keeps its own setting.
        bar.wait_for_move() = 0;
      }
    }
  }

  // HP and FP move one point on every fourth step of the counter; a loss of 5 takes five such
  // steps.
  const bool counting_frame = game_status(rdram).step_counter() % 4 == 0;
  struct Counter {
    // `shown` is a handle on the bar's own field, so changing it changes the record; `value` is a
    // copy of the player's stat.
    guest::Field<int8_t> shown;
    int8_t value;
    const SetterCall& blink_start;
    int32_t rise_sound;
  };
  const Counter counters[] = {{bar.shown_hp(), stats.hp(), call::status_bar_blink_hp_start, kSoundHpRise},
                              {bar.shown_fp(), stats.fp(), call::status_bar_blink_a_start, kSoundFpRise}};
  for (const Counter& c : counters) {
    if (c.shown == c.value)
      continue;
    // Only a loss blinks, and only outside battle. It is asked for on every frame of the
    // count-down, which keeps renewing the duration.
    if (!in_battle(rdram) && c.value < c.shown)
      c.blink_start(rdram);
    if (c.shown < c.value) {
      if (counting_frame) {
        c.shown += 1;
        // The rise is heard only when the bar is in place; move_bar uses the same limit of 17.
        if (bar.pos_y() > 17)
          call::sound_start(rdram, c.rise_sound);
      }
    } else if (counting_frame) {
      c.shown -= 1;
    }
  }

  const int16_t power = stats.star_power();
  if (bar.shown_star_power() < power) {
    // Ten units a frame, cut off at the target: from 0 to 32 it goes 10, 20, 30, 32.
    bar.shown_star_power() += 10;
    if (bar.shown_star_power() > power)
      bar.shown_star_power() = power;
  } else if (bar.shown_star_power() > power) {
    bar.shown_star_power() -= 10;
    if (bar.shown_star_power() < power)
      bar.shown_star_power() = power;
  }
}

// The slide in or out by the bar's state, with its timers.
void move_bar(guest::Rdram rdram, StatusBarRecord bar) {
  const PlayerRecord player = player_record(rdram);
  // A forced show waits until no input lock is held, then brings the bar in again each time it has
  // hidden.
  if (bar.force_show() != 0 && bar.state() != kStatusBarShown && player.input_lock_count() == 0) {
    bar.timer() = kTimerForcedShow;
    bar.state() = kStatusBarShown;
    bar.wait_for_move() = 0;
  }
  if (bar.state() == kStatusBarShown) {
    bar.pos_y() += 10;
    // Returning here keeps the timer from running while the bar is still sliding in.
    if (bar.pos_y() <= 17)
      return;
    bar.pos_y() = kStatusBarShownY;
    // A bar that came in because the player stood idle goes as soon as they act: with the timer at
    // 0 the checks below can hide it on this same frame.
    if (bar.shown_by_idle() != 0 && bar.wait_for_move() != 0 && player.action_state() != 0)
      bar.timer() = 0;
    if (bar.timer() != 0) {
      bar.timer() -= 1;
      return;
    }
    // With the timer spent, a pin, a player still in action state 0 under wait_for_move, or a
    // battle each keep the bar in place.
    if (bar.pinned() != 0 || (bar.wait_for_move() != 0 && player.action_state() == 0) || in_battle(rdram))
      return;
    bar.state() = kStatusBarHidden;
    // The timer changes its meaning with the state: frames left while shown, idle frames counted
    // while hidden. It has to start from 0 here.
    bar.timer() = 0;
    bar.shown_by_idle() = 0;
  } else if (bar.state() == kStatusBarHidden) {
    // Out at 5 pixels a frame, half the speed of coming in.
    bar.pos_y() -= 5;
    if (bar.pos_y() >= kStatusBarHiddenY)
      return;
    bar.pos_y() = kStatusBarHiddenY;
    if (bar.pinned() != 0)
      return;
    // The idle count must be unbroken: one frame in another action state, or with either lock bit
    // set, puts it back to 0.
    if (player.action_state() != 0 || (player.flags() & kPlayerActionsLocked) != 0)
      bar.timer() = 0;
    else
      bar.timer() += 1;
    // A battle holds back the idle show but not the count, so the bar can come in on the first
    // idle frame after it.
    if (bar.timer() >= kIdleFramesBeforeShow && !in_battle(rdram)) {
      bar.timer() = kTimerTimedShow;
      bar.state() = kStatusBarShown;
      bar.wait_for_move() = 1;
      bar.shown_by_idle() = 1;
    }
  }
}

// The star-power gauge: star_power_bars bars of seven small segments and a large one.
void draw_star_power_gauge(guest::Rdram rdram, StatusBarRecord bar, int32_t x, int32_t y) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const int32_t element = bar.star_power_elem();
  const int32_t gx = x + 20, gy = y + 28;
  // A segment stands for 32 units and a bar for eight segments, or 256. A power of 300 lights 300
  // / 32 = 9: the whole first bar and one small segment of the second.
  const int32_t lit = bar.shown_star_power() / 32;
  // State 1 asks for a single sparkle; state 2 carries the flash on without spawning another. The
  // x follows the player's real power, not the shown one, at 2.5 pixels a segment: 9 segments give
  // 22.
  if (bar.star_power_flash_state() == 1) {
    const int32_t n = stats.star_power() / 32;
    call::status_bar_sparkle_spawn(rdram, 0, static_cast<float>(gx + (n * 25) / 10), static_cast<float>(gy), 1.0f);
    bar.star_power_flash_state() = 2;
  }
  bool flashing = false;
  int32_t stable = lit;
  if (bar.star_power_flash_state() != 0) {
    if (bar.star_power_flash_frames() == 0)
      bar.star_power_flash_state() = 0;
    else
      bar.star_power_flash_frames() -= 1;
    // Switches every five frames between drawing the segments past the base as lit and as empty.
    flashing = (bar.star_power_flash_frames() / 5) % 2 != 0;
    stable = bar.star_power_flash_base();
  }
  const int32_t total = stats.star_power_bars() * 8;
  int32_t seg = 0, gauge_bar = 0, place = 0;
  // Draws the next segment and moves on. The position advances even when nothing is drawn, so
  // hidden segments keep their room and later ones stay aligned.
  const auto draw_segment = [&](bool lit_segment, bool visible) {
    // Places 0 to 6 are the small segments, with their x from a table; place 7 is the large one,
    // after which the next bar begins 20 pixels on.
    if (place < 7) {
      if (visible) {
        const guest::addr_t script = lit_segment
                                         ? guest::load<uint32_t>(rdram, data::kLitSmallSegmentScripts + 4 * gauge_bar)
                                         : data::kEmptySmallSegmentScript;
        draw_glyph(rdram, element, script,
                   gx + 20 * gauge_bar + guest::load<int32_t>(rdram, data::kSmallSegmentOffsets + 4 * place), gy - 2);
      }
      place += 1;
    } else {
      if (visible) {
        const guest::addr_t script = lit_segment
                                         ? guest::load<uint32_t>(rdram, data::kLitLargeSegmentScripts + 4 * gauge_bar)
                                         : data::kEmptyLargeSegmentScript;
        draw_glyph(rdram, element, script, gx + 20 * gauge_bar + 12, gy);
      }
      gauge_bar += 1;
      place = 0;
    }
    seg += 1;
  };
  // On the blink's hidden frames the first bars are passed over undrawn: two bars skip 16
  // segments, and the loops below carry on from the 17th.
  if (!blink_visible(bar, kStarPowerBlink)) {
    const int32_t skipped = bar.star_power_blink_bars() * 8;
    while (seg < skipped)
      draw_segment(false, false);
  }
  // With 9 lit and a flash base of 6, the first 6 stay lit and the other 3 come and go with the
  // flash. The last loop fills up with empty segments.
  while (seg < lit && (seg < stable || flashing))
    draw_segment(true, true);
  while (seg < total)
    draw_segment(false, true);
}

void draw_bar(guest::Rdram rdram, StatusBarRecord bar) {
  const PlayerStatsRecord stats = player_stats(rdram);
  const int32_t x = bar.pos_x(), y = bar.pos_y();
  // Appended ahead of the boxes and elements so that the clip applies to them.
  gfx_append(rdram, kStatusBarScissor);
  for (const BarBox& box : kBarBoxes) {
    call::ui_box_render(rdram, 0, box.style, x + box.dx, y, 0, box.width, box.height, 255, 0, 0.0f, 0.0f, 0.0f, 0.0f,
                        0.0f, 0, 0, 0, 320, 240, 0);
  }

  // The countdown runs before the visibility test, so on the frame it ends the channel is already
  // off and the group is drawn. The FP and coin groups depend on the same order.
  count_blink_frames(rdram, bar.hp_blink_frames(), call::status_bar_blink_hp_stop);
  if (blink_visible(bar, kHpBlink)) {
    draw_at(rdram, bar.hp_elem_a(), x + 22, y + 13);
    draw_at(rdram, bar.hp_elem_b(), x + 37, y + 13);
    call::status_bar_draw_fraction(rdram, bar.hp_digits_elem(), x + 48, y + 8, bar.shown_hp(), stats.max_hp());
  }
  count_blink_frames(rdram, bar.fp_blink_frames(), call::status_bar_blink_a_stop);
  if (blink_visible(bar, kFpBlink)) {
    draw_at(rdram, bar.fp_elem_a(), x + 110, y + 13);
    draw_at(rdram, bar.fp_elem_b(), x + 125, y + 13);
    call::status_bar_draw_fraction(rdram, bar.fp_digits_elem(), x + 136, y + 8, bar.shown_fp(), stats.max_fp());
  }
  // This writes to the player's stats, not to the bar's copy: from level 27 on, the drawing itself
  // keeps star points at 0.
  if (stats.level() >= kMaxStarPointLevel)
    stats.star_points() = 0;
  if (blink_visible(bar, kStarPointBlink)) {
    draw_at(rdram, bar.star_point_elem_a(), x + 195, y + 14);
    draw_at(rdram, bar.star_point_elem_b(), x + 195, y + 9);
    // Draws the player's star points directly, so unlike HP, FP and coins they jump to a new value
    // without counting.
    call::status_bar_draw_number(rdram, bar.star_point_digits_elem(), x + 200, y + 8, stats.star_points(), 2);
  }
  count_blink_frames(rdram, bar.coin_blink_frames(), call::status_bar_blink_coins_stop);
  if (blink_visible(bar, kCoinBlink)) {
    draw_at(rdram, bar.coin_elem_a(), x + 244, y + 14);
    draw_at(rdram, bar.coin_elem_b(), x + 244, y + 14);
    call::status_bar_draw_number(rdram, bar.coin_digits_elem(), x + 247, y + 8, bar.shown_coins(), 3);
  }
  // The gauge may spawn a sparkle, so it comes before the sparkles' update and draw, which also
  // puts them on top of it.
  draw_star_power_gauge(rdram, bar, x, y);
  call::status_bar_sparkle_update(rdram);
  call::status_bar_sparkle_draw(rdram);
}

}  // namespace

void status_bar_draw_number(guest::Rdram rdram, int32_t element, int32_t x, int32_t y, int32_t value, int32_t places) {
  // The prefix glyph is drawn even when there are no places for digits.
  draw_glyph(rdram, element, guest::load<uint32_t>(rdram, data::kNumberPrefixScript), x + 8, y + 7);
  if (places < 1)
    return;
  draw_digits(rdram, element, x + 21, y + 8, value, places);
}
GUEST_FUNCTION(guest::kSection1, 0x800E7CA4, status_bar_draw_number)

void status_bar_draw_fraction(guest::Rdram rdram, int32_t element, int32_t x, int32_t y, int32_t current,
                              int32_t maximum) {
  // Separator first, then two digits on each side, through the same element. The current value
  // takes x + 8 and x + 16, the maximum x + 34 and x + 42, and a single digit sits in the
  // right-hand place.
  draw_glyph(rdram, element, guest::load<uint32_t>(rdram, data::kFractionSeparatorScript), x + 22, y + 9);
  draw_digits(rdram, element, x + 8, y + 8, current, 2);
  draw_digits(rdram, element, x + 34, y + 8, maximum, 2);
}
GUEST_FUNCTION(guest::kSection1, 0x800E7E34, status_bar_draw_fraction)

void status_bar_update_and_draw(guest::Rdram rdram) {
  if (bar_gated_off(rdram))
    return;
  const StatusBarRecord bar = status_bar(rdram);
  count_shown_values(rdram, bar);
  // A suspended bar still counts its values but neither slides nor draws. Its blinks, timer and
  // sparkles stand still until the last resume.
  if (bar.suspend_count() != 0)
    return;
  move_bar(rdram, bar);
  draw_bar(rdram, bar);
}
GUEST_FUNCTION(guest::kSection1, 0x800E80B4, status_bar_update_and_draw)

}  // namespace game
