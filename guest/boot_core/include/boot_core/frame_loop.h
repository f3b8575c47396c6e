#pragma once

// The road of one frame: the frame callback that the graphics manager thread calls
// once per retrace, the game step it runs on every second call, the frame's set-up and
// main display lists, and the reset path that freezes the picture under a tile
// transition.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// 0 normal, 1 freeze requested (by reset_callback), 2 frozen.
GUEST_DATA(guest::kMainSection, 0x80073E00, frame_freeze_state, guest::Global<uint32_t>)
GUEST_DATA(guest::kMainSection, 0x80073E04, frozen_frame_buffer, guest::Global<uint32_t>)
GUEST_DATA(guest::kMainSection, 0x80073E0A, frame_step_phase, guest::Global<uint16_t>)
GUEST_DATA(guest::kNoSection, 0x8009A680, kFrozenFrameBufferList, guest::addr_t)  // three copies of one address
GUEST_DATA(guest::kMainSection, 0x80074010, transition_counter, guest::Global<uint16_t>)
GUEST_DATA(guest::kMainSection, 0x80073E10, kTransitionMask, guest::addr_t)  // 64 x 8 texels, 8-bit intensity
// The fade to restart.
GUEST_DATA(guest::kMainSection, 0x800741A0, restart_fade_level, guest::Global<int16_t>)  // 0 to 255
GUEST_DATA(guest::kMainSection, 0x800741A2, restart_fade_phase, guest::Global<int16_t>)  // 0 fading, 1 counting down
GUEST_DATA(guest::kNoSection, 0x8009A690, restart_fade_countdown, guest::Global<uint16_t>)
GUEST_DATA(guest::kMainSection, 0x800741A8, kMainListMatrix, guest::addr_t)
// The step holds the player's play time (1/60 s) at this.
inline constexpr uint32_t kPlayTimeLimit = 0x0CDFE5FF;

// Commands more than these fill their list's area: the thread stops for good.
inline constexpr uint32_t kSetupListLimit = 512;
inline constexpr uint32_t kMainListLimit = 0x2080;

void frame_callback(guest::Rdram rdram, int32_t tasks_in_flight);
void reset_callback(guest::Rdram rdram);
void frame_step(guest::Rdram rdram);
void begin_frame(guest::Rdram rdram);
void draw_frame(guest::Rdram rdram);
void draw_frozen_frame_transition(guest::Rdram rdram);
void empty_frame_hook(guest::Rdram rdram);

}  // namespace game
