#pragma once

// Controller 0 as the game sees it: the button words of the game-status record (held,
// newly pressed, auto-repeat pulses, stick direction bits with their re-press rule,
// demo input), the input idle countdown, the start-up of input and vibration, and the
// game's rumble request, which vibrates only while the player is holding the pad.

#include "guest/function.h"
#include "guest/global.h"
#include "system_library/si_devices.h"

namespace game {

inline constexpr guest::GlobalRecord<ControllerData> pad_copy{0x8009A5B8};  // this step's copy of controller 0
inline constexpr guest::Global<int16_t> stick_reference_x{0x8009A6A0};
inline constexpr guest::Global<int16_t> stick_reference_y{0x8009A6A2};
inline constexpr guest::Global<int16_t> stick_armed_x{0x8009A6A4};
inline constexpr guest::Global<int16_t> stick_armed_y{0x8009A6A6};
inline constexpr guest::Global<uint16_t> input_idle_countdown{0x80074260};  // frames
inline constexpr guest::Global<uint32_t> input_idle_last_buttons{0x80074264};

void reset_input_state(guest::Rdram rdram);
void init_input(guest::Rdram rdram);
void update_controller_input(guest::Rdram rdram);
void init_vibration(guest::Rdram rdram);
void update_input_idle_timer(guest::Rdram rdram);
void reset_input_idle_timer(guest::Rdram rdram);
// Strength: the duty out of 256 (256 always on); duration: retraces of the rumble
// service.
void request_vibration(guest::Rdram rdram, int32_t strength, int32_t duration);
float vector_length_2d(guest::Rdram rdram, float x, float y);

}  // namespace game
