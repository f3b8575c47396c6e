#pragma once

// The game's frame buffers and the hooks through which the graphics manager thread
// drives the game: the list of frame-buffer addresses and the one drawn next, the
// count of graphics tasks in flight, the black-screen state, and the frame and
// pre-reset callbacks.

#include "data/system_library.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"
#include "system_library/scheduler.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8009A658, frame_buffer_list,
           guest::Global<uint32_t>)  // address of an array of addresses
GUEST_DATA(guest::kMainSection, 0x800773F0, frame_buffer_count, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8009A5F0, frame_buffer_index, guest::Global<uint32_t>)  // of the buffer being drawn
GUEST_DATA(guest::kNoSection, 0x8009A64C, drawn_frame_buffer, guest::Global<uint32_t>)  // list[index]
GUEST_DATA(guest::kNoSection, 0x8009A618, gfx_tasks_in_flight, guest::Global<int32_t>)
// 0 black; kUnblankOnNextFrame lifts it when the next frame ends; 1 lifted.
GUEST_DATA(guest::kNoSection, 0x8009A5F8, black_screen_state, guest::Global<uint32_t>)
inline constexpr uint32_t kUnblankOnNextFrame = 0x80;
GUEST_DATA(guest::kMainSection, 0x80093D10, frame_callback_hook, guest::Global<uint32_t>)  // guest function, 0 = none
GUEST_DATA(guest::kMainSection, 0x80093D14, pre_reset_callback_hook,
           guest::Global<uint32_t>)  // guest function, 0 = none

void gfx_set_frame_buffers(guest::Rdram rdram, guest::addr_t list, uint32_t count);
void wait_retraces(guest::Rdram rdram, int32_t count);
void sched_wait_frame_buffer(guest::Rdram rdram, GfxTaskRecord task);
void gfx_set_frame_callback(guest::Rdram rdram, guest::addr_t callback);
void gfx_set_reset_callback(guest::Rdram rdram, guest::addr_t callback);
void gfx_wait_idle(guest::Rdram rdram);
void gfx_blank_screen(guest::Rdram rdram);
void gfx_unblank_on_next_frame(guest::Rdram rdram);

}  // namespace game
