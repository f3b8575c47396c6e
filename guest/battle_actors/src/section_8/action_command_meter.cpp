/*
 * Draws a segmented battle meter whose thresholds, visibility flag and displayed position live in
 * guest memory. The entry points store a catch-up divisor there and then call the shared drawing
 * function with a style. A draw that passes the early checks also moves the displayed position one
 * step towards the value, so the calls drive the animation as well as the picture. Backgrounds and
 * separators go down first and the fill is laid over them.
 */
#include "battle_actors/action_command.h"

#include <algorithm>
#include <cstdlib>

#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "data/battle_actors.h"
#include "game_data/game_status.h"

namespace game {

namespace {

struct MeterRgb {
  int32_t r, g, b;
};
constexpr MeterRgb kMeterStyledFill{224, 63, 0}, kMeterBlinkFill{250, 175, 0};

MeterRgb meter_color_row(guest::Rdram rdram, guest::addr_t table, int32_t row) {
  const MeterColor color = MeterColor(rdram, table).at(row);
  return {color.r(), color.g(), color.b()};
}

// Coordinates travel as their low 16 bits, sign-extended.
void meter_rect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1, MeterRgb color) {
  call::draw_solid_rect(rdram, static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                        static_cast<int16_t>(y1), color.r, color.g, color.b, 255);
}

}  // namespace

// The scripts always set a positive full value and the entry points a positive divisor:
// a meter without a full value (or with a segment count outside 1 to 5) has no scale and
// draws nothing, and a divisor below 1 moves the fill onto its target at once.
void draw_action_command_meter(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t style) {
  const ActionCommandState state = action_command_state(rdram);
  // Leaving here also skips the easing below, so drawing a hidden meter does not move its
  // displayed position.
  if (state.show_hud() == 0)
    return;
  const int32_t n = state.threshold_count();
  if (n < 1 || n >= ActionCommandState::kThresholds)
    return;
  const auto threshold = [&](int32_t i) { return static_cast<int32_t>(state.meter_thresholds(i)); };
  const int32_t full = threshold(n);
  if (full <= 0)
    return;
  const int32_t divisor = std::max(data::command_meter_catch_up_divisor(rdram).get(), 1);
  const int32_t left = x - 28, top = y - 4;
  const int32_t v = std::max(value, 0);

  int32_t target = 0;
  for (int32_t i = 1; i <= n; ++i) {
    // Dividing before the scaling by 100 makes the target a whole number of pixels, held in
    // hundredths. With thresholds 50 and 100, v = 75 stops at the second one and gives 75 *
    // kMeterWidth / 100 pixels.
    target = 100 * (std::min(v, threshold(i)) * kMeterWidth / full);
    if (v <= threshold(i))
      break;
  }
  const int32_t shown = state.meter_display();
  const int32_t d = target - shown;
  // Moves by 1/divisor of the gap and lands on the target once the gap is under divisor pixels.
  // With divisor 2 and target 3000 the display runs 0, 1500, 2250, 2625, 2812, 3000. The 64-bit
  // product keeps a huge divisor from overflowing.
  state.meter_display() = static_cast<int16_t>(std::abs(d) >= int64_t{divisor} * 100 ? shown + d / divisor : target);

  int32_t start = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t end = threshold(i + 1) * kMeterWidth / full;
    meter_rect(rdram, left + start, top, left + end, top + kMeterHeight,
               meter_color_row(rdram, data::kMeterBackgroundColors, i));
    // A one-pixel line on the inner right edge, drawn after this segment's background so that it
    // stays on top.
    if (i < n - 1)
      meter_rect(rdram, left + end - 1, top, left + end, top + kMeterHeight,
                 meter_color_row(rdram, data::kMeterSeparatorColors, i));
    start = end;
  }

  const int32_t px = state.meter_display() / 100;
  const bool blink_lit = (game_status(rdram).step_counter() & 1) != 0;
  int32_t drawn = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t seg_end = std::min(v, threshold(i + 1)) * kMeterWidth / full;
    const int32_t rem = px - drawn;
    if (rem < 0)
      break;
    int32_t seg = seg_end - drawn;
    int32_t width = rem;
    // A segment the value has passed takes at most its own width; otherwise the segment takes all
    // that is left, including the excess while the display is falling. With segment ends at 20 and
    // 40 pixels, a value above both and px = 30, the widths are 20 and 10. With px = 10 the first
    // is 10 wide and the next pass stops at rem = -10.
    if (seg != 0 && v > threshold(i + 1))
      width = std::min(rem, seg);
    else
      seg = rem;
    MeterRgb color = meter_color_row(rdram, data::kMeterFillColors, i);
    // A negative style replaces the table colours only while the step counter is even, so the fill
    // alternates as the counter's parity changes.
    if (style > 0)
      color = kMeterStyledFill;
    else if (style < 0 && !blink_lit)
      color = kMeterBlinkFill;
    meter_rect(rdram, left + drawn, top, left + drawn + width, top + kMeterHeight, color);
    drawn += seg;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80268284, draw_action_command_meter)

void draw_meter_standard(guest::Rdram rdram, int32_t x, int32_t y, int32_t value) {
  // Stored before the call because the drawing function reads the divisor from guest memory, not
  // from an argument.
  data::command_meter_catch_up_divisor(rdram) = 2;
  call::draw_action_command_meter(rdram, x, y, value, 0);
}
GUEST_FUNCTION(kBattleSection, 0x80268770, draw_meter_standard)

void draw_meter_eased_by(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t divisor) {
  data::command_meter_catch_up_divisor(rdram) = divisor;
  call::draw_action_command_meter(rdram, x, y, value, 0);
}
GUEST_FUNCTION(kBattleSection, 0x80268798, draw_meter_eased_by)

void draw_meter_colored(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t style) {
  data::command_meter_catch_up_divisor(rdram) = 2;
  call::draw_action_command_meter(rdram, x, y, value, style);
}
GUEST_FUNCTION(kBattleSection, 0x802687BC, draw_meter_colored)

void draw_meter_colored_eased_by(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t divisor,
                                 int32_t style) {
  data::command_meter_catch_up_divisor(rdram) = divisor;
  call::draw_action_command_meter(rdram, x, y, value, style);
}
GUEST_FUNCTION(kBattleSection, 0x802687E4, draw_meter_colored_eased_by)

void draw_meter_blinking(guest::Rdram rdram, int32_t x, int32_t y, int32_t value) {
  data::command_meter_catch_up_divisor(rdram) = 2;
  call::draw_action_command_meter(rdram, x, y, value, -1);
}
GUEST_FUNCTION(kBattleSection, 0x8026880C, draw_meter_blinking)

void draw_meter_blinking_eased_by(guest::Rdram rdram, int32_t x, int32_t y, int32_t value, int32_t divisor) {
  data::command_meter_catch_up_divisor(rdram) = divisor;
  call::draw_action_command_meter(rdram, x, y, value, -1);
}
GUEST_FUNCTION(kBattleSection, 0x80268834, draw_meter_blinking_eased_by)

}  // namespace game
