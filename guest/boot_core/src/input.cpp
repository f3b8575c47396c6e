/*
 * Turns controller 0's pad, or a demo's input in its place, into held, newly pressed and
 * auto-repeating buttons. update_controller_input trims the stick, lets track_axis and
 * repress_axis add or drop direction bits, then compares the result with the buttons kept from its
 * last call. That state stays in guest memory between calls, so init_input has to run first. The
 * idle timer watches the held buttons for a change, and its countdown decides whether
 * request_vibration may start a rumble and for how long.
 */
#include "boot_core/input.h"

#include <algorithm>
#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "game_data/game_status.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"

namespace game {

namespace {

constexpr uint16_t kDemoInterruptButtons = 0xF000;
// Compared after dead_zone has taken 4 off, so the raw stick must reach 37 or -37 before a
// direction bit is set.
constexpr int32_t kStickThreshold = 33;
constexpr int32_t kRepressDistance = 17;

// Shifts the value toward zero instead of cutting it off, so there is no jump at the edge: 4 gives
// 0, 5 gives 1, -80 gives -76.
int8_t dead_zone(int8_t value) {
  if (value > 4)
    return static_cast<int8_t>(value - 4);
  if (value < -4)
    return static_cast<int8_t>(value + 4);
  return 0;
}

struct StickAxis {
  guest::Global<int16_t> reference;
  // 1 once the stick has been pulled back far enough, else 0. It also decides which extreme the
  // reference keeps.
  guest::Global<int16_t> armed;
  uint32_t positive_bit;
  uint32_t negative_bit;
};

// The direction bit of one axis and its reference, which follows the stick's furthest
// point while it is held past the threshold.
void track_axis(guest::Rdram rdram, const StickAxis& axis, int32_t v, uint32_t previous, uint32_t& buttons) {
  const int16_t value = static_cast<int16_t>(v);
  if (v >= kStickThreshold) {
    buttons |= axis.positive_bit;
    // Unarmed, the reference keeps the highest value, to measure a pull back from; armed, it keeps
    // the lowest, to measure the next push from. If the last step lacked the bit, it starts afresh
    // at the current value.
    if ((previous & axis.positive_bit) != 0)
      axis.reference(rdram) = axis.armed(rdram) != 0 ? std::min(axis.reference(rdram).get(), value)
                                                     : std::max(axis.reference(rdram).get(), value);
    else
      axis.reference(rdram) = value;
  } else if (v <= -kStickThreshold) {
    buttons |= axis.negative_bit;
    if ((previous & axis.negative_bit) != 0)
      axis.reference(rdram) = axis.armed(rdram) != 0 ? std::max(axis.reference(rdram).get(), value)
                                                     : std::min(axis.reference(rdram).get(), value);
    else
      axis.reference(rdram) = value;
  } else {
    axis.armed(rdram) = 0;
    axis.reference(rdram) = value;
  }
}

// A stick pulled back and pushed again counts as a new press: the bit drops for the
// one step that finds it pushed well beyond the armed reference.
void repress_axis(guest::Rdram rdram, const StickAxis& axis, int32_t v, uint32_t& buttons) {
  const int32_t reference = axis.reference(rdram);
  if (v >= kStickThreshold) {
    // Pushed to 70 and eased to 50, the stick is 20 below its reference and arms. At 45 the
    // reference falls to 45, and a push to 62 is 17 above it, so the bit drops. The next step sets
    // the bit again, and the caller sees a new press.
    if (axis.armed(rdram) == 1 && v - reference >= kRepressDistance) {
      buttons &= ~axis.positive_bit;
      axis.armed(rdram) = 0;
    }
    if (reference - v >= kRepressDistance)
      axis.armed(rdram) = 1;
  } else if (v <= -kStickThreshold) {
    if (axis.armed(rdram) == 1 && reference - v >= kRepressDistance) {
      buttons &= ~axis.negative_bit;
      axis.armed(rdram) = 0;
    }
    if (v - reference >= kRepressDistance)
      axis.armed(rdram) = 1;
  }
}

}  // namespace

void reset_input_state(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  status.buttons_held(0) = 0;
  status.buttons_pressed(0) = 0;
  status.buttons_repeat(0) = 0;
  status.buttons_previous(0) = 0;
  status.stick_x(0) = 0;
  status.stick_y(0) = 0;
  // Counted in calls of update_controller_input. game_init later replaces this pair with 12 and 3.
  status.repeat_delay(0) = 15;
  status.repeat_interval(0) = 4;
  status.repeat_delay_countdown(0) = 0;
  status.repeat_countdown(0) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800287F0, reset_input_state)

void init_input(guest::Rdram rdram) {
  call::reset_input_state(rdram);
  data::stick_reference_x(rdram) = 0;
  data::stick_reference_y(rdram) = 0;
  data::stick_armed_x(rdram) = 0;
  data::stick_armed_y(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80028838, init_input)

void update_controller_input(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  bool valid = false;
  const bool pad_read = (status.controller_bits() & 1) != 0;
  const ControllerData pad = pad_copy(rdram);
  if (pad_read) {
    call::get_controller_data(rdram, pad.address(), 0);
    valid = true;
  }
  if (status.demo_state() != 0) {
    // Has to look at the real pad before the demo's values overwrite it below. The cast makes
    // state bytes from 0x80 up negative, so they count as below 2 as well.
    if (static_cast<int8_t>(status.demo_state()) < 2 && (pad.buttons() & kDemoInterruptButtons) != 0 && pad_read)
      status.demo_state() = 2;
    pad.buttons() = status.demo_buttons();
    pad.stick_x() = status.demo_stick_x();
    pad.stick_y() = status.demo_stick_y();
    valid = true;
  }
  // With neither a pad nor a demo, the held buttons, the stick and the repeat countdowns all keep
  // their last values.
  if (!valid)
    return;

  const int8_t x = dead_zone(pad.stick_x());
  const int8_t y = dead_zone(pad.stick_y());
  status.stick_x(0) = x;
  status.stick_y(0) = y;
  uint32_t buttons = pad.buttons();
  const uint32_t previous = status.buttons_previous(0);
  const StickAxis axis_x{data::stick_reference_x, data::stick_armed_x, kStickRight, kStickLeft};
  const StickAxis axis_y{data::stick_reference_y, data::stick_armed_y, kStickUp, kStickDown};
  // Both axes are tracked before either is checked for a repress, since repress_axis measures
  // against the reference updated in this step.
  track_axis(rdram, axis_x, x, previous, buttons);
  track_axis(rdram, axis_y, y, previous, buttons);
  repress_axis(rdram, axis_x, x, buttons);
  repress_axis(rdram, axis_y, y, buttons);

  status.buttons_held(0) = buttons;
  // Keeps only the bits that went from 0 to 1: previous 3 and buttons 5 differ in 6, which leaves
  // 4.
  status.buttons_pressed(0) = (buttons ^ previous) & buttons;
  if (buttons == 0) {
    status.buttons_repeat(0) = 0;
  } else if (buttons != previous) {
    status.buttons_repeat(0) = (buttons ^ previous) & buttons;
    // A negative countdown marks the wait before the first repeat. With a delay of 12 and an
    // interval of 3, buttons held unchanged repeat 12, 15 and 18 calls after the press. Any
    // change, even letting go of one button of two, starts the wait again.
    status.repeat_countdown(0) = -1;
    status.repeat_delay_countdown(0) = status.repeat_delay(0);
  } else {
    status.buttons_repeat(0) = 0;
    if (status.repeat_countdown(0) < 0) {
      status.repeat_delay_countdown(0) -= 1;
      if (status.repeat_delay_countdown(0) == 0) {
        status.buttons_repeat(0) = buttons;
        status.repeat_countdown(0) = static_cast<int16_t>(status.repeat_interval(0));
      }
    } else {
      status.repeat_countdown(0) -= 1;
      if (status.repeat_countdown(0) == 0) {
        status.buttons_repeat(0) = buttons;
        status.repeat_countdown(0) = static_cast<int16_t>(status.repeat_interval(0));
      }
    }
  }
  // Stays last, because the stick tracking, the press bits and the repeat logic above all need the
  // buttons of the call before.
  status.buttons_previous(0) = status.buttons_held(0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80028874, update_controller_input)

// Controller 0's rumble pak is probed and serviced with pak tracking from the start.
void init_vibration(guest::Rdram rdram) {
  call::rumble_probe(rdram, 0);
  call::rumble_set_mode(rdram, 0, kRumbleTracked);
}
GUEST_FUNCTION(guest::kMainSection, 0x80028EE0, init_vibration)

// Nothing during a demo or once the player has left the pad alone for the idle time;
// a run never outlasts twice the idle time left.
void request_vibration(guest::Rdram rdram, int32_t strength, int32_t duration) {
  const int32_t idle_left = data::input_idle_countdown(rdram);
  if (game_status(rdram).demo_state() != 0 || idle_left == 0)
    return;
  if (2 * idle_left < duration)
    duration = 2 * idle_left;
  if (call::rumble_probe(rdram, 0) == 0) {
    call::rumble_set_mode(rdram, 0, kRumbleTracked);
    // Only the low 16 bits of each value are passed on.
    call::rumble_start(rdram, 0, strength & 0xFFFF, duration & 0xFFFF);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80028F08, request_vibration)

void update_input_idle_timer(guest::Rdram rdram) {
  const uint32_t held = game_status(rdram).buttons_held(0);
  // A release counts as activity too, and so does a stick that crosses the threshold, as its
  // direction bits are among the held buttons. The reset to 300 is followed by this call's own
  // decrement, which leaves 299.
  if (held != data::input_idle_last_buttons(rdram)) {
    data::input_idle_last_buttons(rdram) = held;
    call::reset_input_idle_timer(rdram);
  }
  if (data::input_idle_countdown(rdram) != 0)
    data::input_idle_countdown(rdram) -= 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x80028F8C, update_input_idle_timer)

void reset_input_idle_timer(guest::Rdram rdram) { data::input_idle_countdown(rdram) = 300; }
GUEST_FUNCTION(guest::kMainSection, 0x80028FE0, reset_input_idle_timer)

float vector_length_2d(guest::Rdram rdram, float x, float y) {
  const float sum = x * x + y * y;
  const float length = std::sqrt(sum);
  // A sum of squares is never negative, so the fallback is reached only when x or y is NaN. Large
  // components can overflow the sum and give infinity.
  return std::isnan(length) ? call::square_root_f(rdram, sum) : length;
}
GUEST_FUNCTION(guest::kMainSection, 0x80028FF0, vector_length_2d)

}  // namespace game
