#pragma once

// The game's frame buffers and the hooks through which the graphics manager thread
// drives the game: the list of frame-buffer addresses and the one drawn next, the
// count of graphics tasks in flight, the black-screen state, and the frame and
// pre-reset callbacks.

#include "guest/function.h"
#include "guest/global.h"
#include "system_library/scheduler.h"

namespace game {

inline constexpr guest::Global<uint32_t> frame_buffer_list{0x8009A658};  // address of an array of addresses
inline constexpr guest::Global<uint32_t> frame_buffer_count{0x800773F0};
inline constexpr guest::Global<uint32_t> frame_buffer_index{0x8009A5F0};  // of the buffer being drawn
inline constexpr guest::Global<uint32_t> drawn_frame_buffer{0x8009A64C};  // list[index]
inline constexpr guest::Global<int32_t> gfx_tasks_in_flight{0x8009A618};
// 0 black; kUnblankOnNextFrame lifts it when the next frame ends; 1 lifted.
inline constexpr guest::Global<uint32_t> black_screen_state{0x8009A5F8};
inline constexpr uint32_t kUnblankOnNextFrame = 0x80;
inline constexpr guest::Global<uint32_t> frame_callback_hook{0x80093D10};      // guest function, 0 = none
inline constexpr guest::Global<uint32_t> pre_reset_callback_hook{0x80093D14};  // guest function, 0 = none

void gfx_set_frame_buffers(guest::Rdram rdram, guest::addr_t list, uint32_t count);
void wait_retraces(guest::Rdram rdram, int32_t count);
void sched_wait_frame_buffer(guest::Rdram rdram, GfxTaskRecord task);
void gfx_set_frame_callback(guest::Rdram rdram, guest::addr_t callback);
void gfx_set_reset_callback(guest::Rdram rdram, guest::addr_t callback);
void gfx_wait_idle(guest::Rdram rdram);
void gfx_blank_screen(guest::Rdram rdram);
void gfx_unblank_on_next_frame(guest::Rdram rdram);

}  // namespace game
