#pragma once

// The road of one frame: the frame callback that the graphics manager thread calls
// once per retrace, the game step it runs on every second call, the frame's set-up and
// main display lists, and the reset path that freezes the picture under a tile
// transition.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

// 0 normal, 1 freeze requested (by reset_callback), 2 frozen.
inline constexpr guest::Global<uint32_t> frame_freeze_state{0x80073E00};
inline constexpr guest::Global<uint32_t> frozen_frame_buffer{0x80073E04};
inline constexpr guest::Global<uint16_t> frame_step_phase{0x80073E0A};
inline constexpr guest::addr_t kFrozenFrameBufferList = 0x8009A680;  // three copies of one address
inline constexpr guest::Global<uint16_t> transition_counter{0x80074010};
inline constexpr guest::addr_t kTransitionMask = 0x80073E10;  // 64 x 8 texels, 8-bit intensity
// The fade to restart.
inline constexpr guest::Global<int16_t> restart_fade_level{0x800741A0};  // 0 to 255
inline constexpr guest::Global<int16_t> restart_fade_phase{0x800741A2};  // 0 fading, 1 counting down
inline constexpr guest::Global<uint16_t> restart_fade_countdown{0x8009A690};
inline constexpr guest::addr_t kMainListMatrix = 0x800741A8;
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
