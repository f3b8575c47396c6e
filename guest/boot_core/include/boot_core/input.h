#pragma once

// Controller 0 as the game sees it: the button words of the game-status record (held,
// newly pressed, auto-repeat pulses, stick direction bits with their re-press rule,
// demo input), the input idle countdown, the start-up of input and vibration, and the
// game's rumble request, which vibrates only while the player is holding the pad.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"
#include "system_library/si_devices.h"

namespace game {

inline constexpr guest::GlobalRecord<ControllerData> pad_copy{0x8009A5B8};  // this step's copy of controller 0
GUEST_DATA(guest::kNoSection, 0x8009A6A0, stick_reference_x, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8009A6A2, stick_reference_y, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8009A6A4, stick_armed_x, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8009A6A6, stick_armed_y, guest::Global<int16_t>)
GUEST_DATA(guest::kMainSection, 0x80074260, input_idle_countdown, guest::Global<uint16_t>)  // frames
GUEST_DATA(guest::kMainSection, 0x80074264, input_idle_last_buttons, guest::Global<uint32_t>)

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
