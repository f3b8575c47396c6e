/*
 * Works out one frame of a pressed meter and draws it for the commands that share these rules.
 * press_meter_step drains, adds and clamps the fill in the action command state and raises the
 * full flag, which the drawing reads to choose the blinking meter. Strength 0 selects fixed small
 * amounts instead of the drain table and the caller's gain.
 */
#include "action_commands/press_meter.h"

#include <algorithm>

#include "action_commands/mash_meter.h"
#include "calls/battle_actors.h"
#include "calls/hud_sprites.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr int32_t kWeakStep = 100, kWeakCap = 500, kWeakDrain = 10;
constexpr int32_t kBadgeDx = 50, kBadgeDy = 28;

}  // namespace

int32_t press_meter_step(guest::Rdram rdram, int32_t strength, guest::addr_t drain_table, bool counted,
                         int32_t gain, int32_t badge) {
  const ActionCommandState state = action_command_state(rdram);
  int32_t fill = state.meter_fill();
  // Once the meter is full it no longer drains, so it stays full for the rest of the phase.
  if (state.meter_full() == 0) {
    int32_t drain = kWeakDrain;
    if (strength != 0) {
      const int32_t full = command_meter_scale(rdram).full;
      // With a full mark of 100, a fill of 6300 gives 63 and band 3, so the low half of the
      // table's fourth word is the drain.
      const int32_t band = full > 0 ? fill / full / 20 : 0;
      drain = static_cast<int32_t>(guest::load<uint32_t>(rdram, drain_table + 4 * static_cast<uint32_t>(band)) & 0xFFFF);
    }
    fill = std::max(fill - drain, 0);
  }
  if (counted)
    fill = strength != 0 ? fill + gain : std::min(fill + kWeakStep, kWeakCap);
  // A fill of exactly the full value does not yet count as full.
  if (fill > kCommandMeterFull) {
    fill = kCommandMeterFull;
    state.meter_full() = 1;
    place_command_element(rdram, badge, kBadgeDx, kBadgeDy);
    call::hud_element_remove_flags(rdram, state.hud_element_ids(badge), kCommandElementHidden);
  }
  state.meter_fill() = static_cast<int16_t>(fill);
  return command_meter_percent(state);
}

void press_meter_weak_linger(guest::Rdram rdram, int32_t strength) {
  const ActionCommandState state = action_command_state(rdram);
  if (strength == 0)
    state.meter_fill() = static_cast<int16_t>(std::max(state.meter_fill() - kPressMeterWeakLingerDrain, 0));
}

void draw_press_meter(guest::Rdram rdram, int32_t frame_element, int32_t divisor) {
  const ActionCommandState state = action_command_state(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(frame_element), x, y);
  const int32_t at_x = guest::load<int32_t>(rdram, x), at_y = guest::load<int32_t>(rdram, y);
  const int32_t percent = command_meter_percent(state);
  if (state.meter_full() == 0)
    call::draw_meter_eased_by(rdram, at_x, at_y, percent, divisor);
  else
    call::draw_meter_blinking_eased_by(rdram, at_x, at_y, percent, divisor);
}

}  // namespace game
