#pragma once

// The step every pressed meter takes in an input frame: the drain by the meter's fifth,
// the gain of a counted press, and the full rule above 10000 with its badge; without
// strength a press adds a fixed step up to a cap and the meter drains a fixed amount.

#include <cstdint>

#include "action_commands/command_frame.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// Words of air_lift's and power_shock's own data: 1 once the input phase has begun, until
// the next init; the meter follows its fill faster then.
GUEST_DATA(guest::kNoSection, 0x802A98B0, air_lift_input_started, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802A9B00, power_shock_input_started, guest::Global<int32_t>)

inline constexpr int32_t kPressMeterWeakLingerDrain = 100;  // a frame, after a phase without strength
inline constexpr int16_t kPressMeterSlideDelay = 30;

// One input frame's fill: drained (while not full) by the low half of the drain table's
// word for the fill's fifth, raised by `gain` when `counted`; the badge element moves to
// the meter's end and shows once the fill passes 10000. Answers the percent.
int32_t press_meter_step(guest::Rdram rdram, int32_t strength, guest::addr_t drain_table, bool counted,
                         int32_t gain, int32_t badge);

// The linger's drain after a phase without strength.
void press_meter_weak_linger(guest::Rdram rdram, int32_t strength);

// The meter drawn at the frame element's place, following its target by `divisor`, and
// blinking once full.
void draw_press_meter(guest::Rdram rdram, int32_t frame_element, int32_t divisor);

}  // namespace game
