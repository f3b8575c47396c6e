#include "boot_core/input.h"

#include <algorithm>

#include "boot_core/game_status.h"
#include "guest/main_section.h"
#include "system_library/sdk.h"

namespace game {

namespace {

constexpr guest::addr_t kGetControllerData = 0x8005F650;
constexpr int32_t kStickThreshold = 33;
constexpr int32_t kRepressDistance = 17;

int8_t dead_zone(int8_t value) {
  if (value > 4)
    return static_cast<int8_t>(value - 4);
  if (value < -4)
    return static_cast<int8_t>(value + 4);
  return 0;
}

struct StickAxis {
  guest::Global<int16_t> reference;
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
  status.repeat_delay(0) = 15;
  status.repeat_interval(0) = 4;
  status.repeat_delay_countdown(0) = 0;
  status.repeat_countdown(0) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800287F0, reset_input_state)

void init_input(guest::Rdram rdram) {
  reset_input_state(rdram);
  stick_reference_x(rdram) = 0;
  stick_reference_y(rdram) = 0;
  stick_armed_x(rdram) = 0;
  stick_armed_y(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x80028838, init_input)

void update_controller_input(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  bool valid = false;
  const bool pad_read = (status.controller_bits() & 1) != 0;
  if (pad_read) {
    guest::call(rdram, kGetControllerData, kPadCopy, 0);
    valid = true;
  }
  if (status.demo_state() != 0) {
    if (static_cast<int8_t>(status.demo_state()) < 2 && (guest::load<uint16_t>(rdram, kPadCopy) & 0xF000) != 0 &&
        pad_read)
      status.demo_state() = 2;
    guest::store<uint16_t>(rdram, kPadCopy, status.demo_buttons());
    guest::store<int8_t>(rdram, kPadCopy + 2, status.demo_stick_x());
    guest::store<int8_t>(rdram, kPadCopy + 3, status.demo_stick_y());
    valid = true;
  }
  if (!valid)
    return;

  const int8_t x = dead_zone(guest::load<int8_t>(rdram, kPadCopy + 2));
  const int8_t y = dead_zone(guest::load<int8_t>(rdram, kPadCopy + 3));
  status.stick_x(0) = x;
  status.stick_y(0) = y;
  uint32_t buttons = guest::load<uint16_t>(rdram, kPadCopy);
  const uint32_t previous = status.buttons_previous(0);
  const StickAxis axis_x{stick_reference_x, stick_armed_x, kStickRight, kStickLeft};
  const StickAxis axis_y{stick_reference_y, stick_armed_y, kStickUp, kStickDown};
  track_axis(rdram, axis_x, x, previous, buttons);
  track_axis(rdram, axis_y, y, previous, buttons);
  repress_axis(rdram, axis_x, x, buttons);
  repress_axis(rdram, axis_y, y, buttons);

  status.buttons_held(0) = buttons;
  status.buttons_pressed(0) = (buttons ^ previous) & buttons;
  if (buttons == 0) {
    status.buttons_repeat(0) = 0;
  } else if (buttons != previous) {
    status.buttons_repeat(0) = (buttons ^ previous) & buttons;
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
  status.buttons_previous(0) = status.buttons_held(0);
}
GUEST_FUNCTION(guest::kMainSection, 0x80028874, update_controller_input)

// Probes controller 0's rumble pak and sets its mode; grows with the rumble device.
void init_vibration(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80028EE0, init_vibration)

void update_input_idle_timer(guest::Rdram rdram) {
  const uint32_t held = game_status(rdram).buttons_held(0);
  if (held != input_idle_last_buttons(rdram)) {
    input_idle_last_buttons(rdram) = held;
    reset_input_idle_timer(rdram);
  }
  if (input_idle_countdown(rdram) != 0)
    input_idle_countdown(rdram) -= 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x80028F8C, update_input_idle_timer)

void reset_input_idle_timer(guest::Rdram rdram) { input_idle_countdown(rdram) = 300; }
GUEST_FUNCTION(guest::kMainSection, 0x80028FE0, reset_input_idle_timer)

void flash_init(guest::Rdram rdram) { sdk::osFlashInit_recomp(rdram); }
GUEST_FUNCTION(guest::kMainSection, 0x8002B84C, flash_init)

}  // namespace game
