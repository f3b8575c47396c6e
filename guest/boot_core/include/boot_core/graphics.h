#pragma once

// Graphics start-up and task submission: a ring of ten task records handed to the
// scheduler's graphics thread, the graphics manager thread that calls the frame and
// pre-reset callbacks, and the task-done thread that shows finished frames and keeps
// the count of tasks in flight.

#include "data/boot_core.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"
#include "system_library/scheduler.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x800D9278, kGfxTaskRing, guest::addr_t)  // ten 88-byte records
inline constexpr uint32_t kGfxTaskRingSize = 10;
GUEST_DATA(guest::kNoSection, 0x8009C510, gfx_next_task, guest::Global<uint32_t>)
inline constexpr guest::GlobalRecord<SchedulerMessage> gfx_reply_ordinary{0x8009C514};   // type 8
inline constexpr guest::GlobalRecord<SchedulerMessage> gfx_reply_frame_end{0x8009C516};  // type 4
inline constexpr uint16_t kReplyOrdinary = 8;
inline constexpr uint16_t kReplyFrameEnd = 4;
GUEST_DATA(guest::kNoSection, 0x800DAC90, kGfxReplyQueue, guest::addr_t)  // 8 slots at 0x8009E6D0
GUEST_DATA(guest::kMainSection, 0x800773FC, gfx_previous_flags, guest::Global<uint16_t>)
GUEST_DATA(guest::kMainSection, 0x800773F4, gfx_frame_done_callback,
           guest::Global<uint32_t>)  // guest function, 0 = none
GUEST_DATA(guest::kMainSection, 0x800773F8, gfx_ordinary_done_callback,
           guest::Global<uint32_t>)                                                  // guest function, 0 = none
GUEST_DATA(guest::kNoSection, 0x8009A610, microcode_table, guest::Global<uint32_t>)  // 8-byte {text, data} entries
GUEST_DATA(guest::kNoSection, 0x8009A5DC, depth_buffer, guest::Global<uint32_t>)
// Section 0's initialised data the graphics set-up reads: the three frame buffers'
// addresses, the graphics microcode's {text, data} entry, and the static list the first
// frame calls (by its physical address).
GUEST_DATA(guest::kMainSection, 0x80093BA8, kFrameBufferTable, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x80093BA0, kMicrocodeTable, guest::addr_t)
inline constexpr guest::addr_t kFirstFrameList = 0x00093BB8;

// Submission flags: the high halfword becomes the RSP task's flags, the low halfword
// the scheduler flags (kTaskLastOfFrame, kTaskNoRdpWait).
inline constexpr uint32_t kSubmitFrameEnd = 0x40001;
inline constexpr uint32_t kSubmitTransition = 0x40000;

void gfx_init(guest::Rdram rdram);
void gfx_manager_create(guest::Rdram rdram);
void gfx_task_ring_init(guest::Rdram rdram);
void gfx_submit_task(guest::Rdram rdram, guest::addr_t list, uint32_t size, uint32_t microcode, uint32_t flags);
void gfx_task_done_thread(guest::Rdram rdram, uint32_t argument);
void gfx_set_task_done_callback(guest::Rdram rdram, guest::addr_t callback);
void gfx_swap_to_task_frame_buffer(guest::Rdram rdram, GfxTaskRecord task);
void gfx_manager_thread(guest::Rdram rdram, uint32_t argument);

}  // namespace game
