/*
 * Starts the graphics task machinery and carries tasks from submission to completion. A submitter
 * fills the next record of a ring and sends it to the scheduler; the finished record returns on a
 * reply queue, where one thread runs the matching callback. A second thread listens for scheduler
 * events and passes the number of tasks in flight to the frame hook. That number is raised by
 * submitters and lowered by the reply thread, so both change it with interrupts masked.
 * Initialisation must set up the buffers, microcode table and ring before the first submission.
 */
#include "boot_core/graphics.h"

#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "data/boot_core.h"
#include "game_data/display_list.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"

namespace game {

namespace {

GUEST_DATA(guest::kNoSection, 0x800B1B90, kManagerThread, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800B42F0, kManagerQueue, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x800AC6B0, kManagerQueueSlots, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8009C518, kTaskDoneThread, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8009E6D0, kReplyQueueSlots, guest::addr_t)
constexpr guest::addr_t kDepthBuffer = 0x80000400;

// The fixed fields of every task record.
constexpr uint32_t kRspBootCodeRom = 0xB0000B70;
GUEST_DATA(guest::kNoSection, 0x800D9780, kRspBootCode, guest::addr_t)
constexpr uint32_t kRspBootCodeSize = 0x100;
// The 4 KB of RSP instruction memory.
constexpr uint32_t kMicrocodeSize = 0x1000;
constexpr uint32_t kMicrocodeDataSize = 0x800;
GUEST_DATA(guest::kNoSection, 0x800DA040, kRspStack, guest::addr_t)
constexpr uint32_t kRspStackSize = 0x400;
GUEST_DATA(guest::kNoSection, 0x800B91D0, kOutputBuffer, guest::addr_t)
constexpr uint32_t kOutputBufferSize = 0x20000;  // its end is the zone set's record
GUEST_DATA(guest::kNoSection, 0x800B8590, kYieldBuffer, guest::addr_t)
constexpr uint32_t kYieldBufferSize = 0xC10;

constexpr uint32_t kMaskRetraceAndPreReset = 0x3;

}  // namespace

// The order matters: submission reads the frame buffer list, the microcode table and the ring, so
// all three are set before the first task goes out.
void gfx_init(guest::Rdram rdram) {
  call::gfx_manager_create(rdram);
  call::gfx_set_frame_buffers(rdram, data::kFrameBufferTable, 3);
  data::depth_buffer(rdram) = kDepthBuffer;
  call::gfx_set_task_done_callback(rdram, call::gfx_swap_to_task_frame_buffer.address);
  data::microcode_table(rdram) = data::kMicrocodeTable;
  call::gfx_task_ring_init(rdram);
  // A first frame: the static list, a full sync and the end.
  guest::Frame frame(rdram);
  const guest::addr_t list = frame.bytes(24);
  gfx_store(rdram, list, gbi::call_list(kFirstFrameList));
  gfx_store(rdram, list + 8, gbi::full_sync());
  gfx_store(rdram, list + 16, gbi::end_list());
  // Three commands of eight bytes make 24. Flags 0 mean the task isn't the last of a frame, so its
  // reply is an ordinary one: no buffer swap follows and drawing stays on the same buffer.
  call::gfx_submit_task(rdram, list, 24, 0, 0);
  // The list lives in this function's guest frame, so the function must not return while the task
  // may still be reading it.
  call::gfx_wait_idle(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F560, gfx_init)

void gfx_manager_create(guest::Rdram rdram) {
  call::osCreateThread_recomp(rdram, data::kManagerThread, 4, call::gfx_manager_thread.address, 0, 0x800AE6D0, 50);
  call::osStartThread_recomp(rdram, data::kManagerThread);
}
GUEST_FUNCTION(guest::kMainSection, 0x800601F0, gfx_manager_create)

void gfx_task_ring_init(guest::Rdram rdram) {
  // The reply thread tells a frame's last task from the others only by the type in these two
  // shared messages.
  gfx_reply_ordinary(rdram).type() = kReplyOrdinary;
  gfx_reply_frame_end(rdram).type() = kReplyFrameEnd;
  data::gfx_tasks_in_flight(rdram) = 0;
  call::gfx_blank_screen(rdram);
  // The stack top equals the address of the reply queue's slots: the stack grows down from it and
  // the slots lie above. The thread creates its queue itself, so it must have run before the first
  // reply arrives.
  call::osCreateThread_recomp(rdram, data::kTaskDoneThread, 5, call::gfx_task_done_thread.address, 0, 0x8009E6D0, 60);
  call::osStartThread_recomp(rdram, data::kTaskDoneThread);
  for (uint32_t k = 0; k < kGfxTaskRingSize; ++k) {
    const GfxTaskRecord record(rdram, data::kGfxTaskRing + k * GfxTaskRecord::kSize);
    // Each record links to the one after it; the last link points past the ring until it is closed
    // after the loop.
    record.next() = record.address() + GfxTaskRecord::kSize;
    record.reply_queue() = data::kGfxReplyQueue;
    const RspTask task = record.task();
    task.type() = 1;
    task.flags() = 0;
    // The same 256 bytes of boot code, copied once per record.
    call::load_rom_range(rdram, kRspBootCodeRom, kRspBootCodeRom + kRspBootCodeSize, data::kRspBootCode);
    task.boot_code() = data::kRspBootCode;
    task.boot_code_size() = kRspBootCodeSize;
    task.microcode_size() = kMicrocodeSize;
    task.microcode_data_size() = kMicrocodeDataSize;
    task.stack() = data::kRspStack;
    task.stack_size() = kRspStackSize;
    task.output_buffer() = data::kOutputBuffer;
    task.output_buffer_end() = data::kOutputBuffer + kOutputBufferSize;
    task.yield_buffer() = data::kYieldBuffer;
    task.yield_buffer_size() = kYieldBufferSize;
  }
  GfxTaskRecord(rdram, data::kGfxTaskRing + (kGfxTaskRingSize - 1) * GfxTaskRecord::kSize).next() = data::kGfxTaskRing;
  data::gfx_next_task(rdram) = data::kGfxTaskRing;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CB38, gfx_task_ring_init)

void gfx_submit_task(guest::Rdram rdram, guest::addr_t list, uint32_t size, uint32_t microcode, uint32_t flags) {
  // Records are reused in ring order without a look at their state, so a task must be done before
  // kGfxTaskRingSize further submissions come round to its record.
  const GfxTaskRecord record(rdram, data::gfx_next_task(rdram));
  const RspTask task = record.task();
  // The flags word has two halves: the upper 16 bits go to the RSP task and the lower 16 to the
  // scheduler. A value of 0x00020041 gives 2 and 0x41.
  task.flags() = flags >> 16;
  task.data() = list;
  task.data_size() = size;
  // A table entry is eight bytes, the code address and then the data address, so index 2 starts at
  // byte 16.
  const guest::addr_t entry = data::microcode_table(rdram) + microcode * 8;
  task.microcode() = guest::load<uint32_t>(rdram, entry);
  task.microcode_data() = guest::load<uint32_t>(rdram, entry + 4);
  record.scheduler_flags() = flags & 0xFFFF;
  // Taken before the buffer index moves on below, so the swap callback later shows the buffer this
  // task drew into.
  record.frame_buffer() = data::drawn_frame_buffer(rdram);
  // Flag 0x2 makes the task wait for the RDP to finish. It depends on the flags of the previous
  // submission, so it must be read before they are replaced.
  if ((data::gfx_previous_flags(rdram) & 0x4) != 0)
    task.flags() |= 0x2;
  data::gfx_previous_flags(rdram) = static_cast<uint16_t>(flags);
  if ((flags & kTaskLastOfFrame) != 0) {
    record.reply_message() = gfx_reply_frame_end(rdram).address();
    // Drawing moves on to the next buffer of the list (its count is never 0).
    const uint32_t index = (data::frame_buffer_index(rdram) + 1) % data::frame_buffer_count(rdram);
    // Wraps round the list: with three buffers, index 2 is followed by 0.
    data::frame_buffer_index(rdram) = index;
    data::drawn_frame_buffer(rdram) = guest::load<uint32_t>(rdram, data::frame_buffer_list(rdram) + 4 * index);
  } else {
    record.reply_message() = gfx_reply_ordinary(rdram).address();
  }
  // The reply thread changes the same count, so the read and write must not be interrupted.
  // Counting before the send also keeps a quick reply from lowering the count first.
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  data::gfx_tasks_in_flight(rdram) += 1;
  sdk::osSetInterruptMask_recomp(rdram, previous);
  // The RSP reads the task and its list from memory, not through the CPU cache, so pending writes
  // must reach memory before the scheduler can start it.
  call::osWritebackDataCacheAll_recomp(rdram);
  call::osSendMessage_recomp(rdram, call::sched_gfx_queue(rdram), record.address(), sdk::kBlock);
  data::gfx_next_task(rdram) = record.next();
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CCC4, gfx_submit_task)

void gfx_task_done_thread(guest::Rdram rdram, uint32_t) {
  call::osCreateMessageQueue_recomp(rdram, data::kGfxReplyQueue, data::kReplyQueueSlots, 8);
  guest::Frame frame(rdram);
  const guest::addr_t slot = frame.bytes(4);
  for (;;) {
    call::osReceiveMessage_recomp(rdram, data::kGfxReplyQueue, slot, sdk::kBlock);
    const GfxTaskRecord task(rdram, guest::load<uint32_t>(rdram, slot));
    const uint16_t type = SchedulerMessage(rdram, task.reply_message()).type();
    if (type == kReplyFrameEnd) {
      if (const uint32_t callback = data::gfx_frame_done_callback(rdram); callback != 0)
        guest::call_pointer<void(guest::addr_t)>(rdram, callback, task.address());
      // Runs after the callback, so the swap to the finished buffer has been requested before the
      // screen is turned back on.
      if ((data::black_screen_state(rdram) & kUnblankOnNextFrame) != 0) {
        call::osViSetBlack_recomp(rdram, 0);
        data::black_screen_state(rdram) = 1;
      }
    } else if (type == kReplyOrdinary) {
      if (const uint32_t callback = data::gfx_ordinary_done_callback(rdram); callback != 0)
        guest::call_pointer<void(guest::addr_t)>(rdram, callback, task.address());
    } else {
      continue;
    }
    const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
    data::gfx_tasks_in_flight(rdram) -= 1;
    sdk::osSetInterruptMask_recomp(rdram, previous);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CA40, gfx_task_done_thread)

void gfx_set_task_done_callback(guest::Rdram rdram, guest::addr_t callback) {
  // Sets only the callback for the last task of a frame; ordinary tasks have their own.
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  data::gfx_frame_done_callback(rdram) = callback;
  sdk::osSetInterruptMask_recomp(rdram, previous);
}
GUEST_FUNCTION(guest::kMainSection, 0x80060310, gfx_set_task_done_callback)

void gfx_swap_to_task_frame_buffer(guest::Rdram rdram, GfxTaskRecord task) {
  call::osViSwapBuffer_recomp(rdram, task.frame_buffer());
}
GUEST_FUNCTION(guest::kMainSection, 0x80060350, gfx_swap_to_task_frame_buffer)

void gfx_manager_thread(guest::Rdram rdram, uint32_t) {
  call::osCreateMessageQueue_recomp(rdram, data::kManagerQueue, data::kManagerQueueSlots, 8);
  guest::Frame frame(rdram);
  // The client record may live in this thread's frame because the loop does not end.
  const SchedulerClient client = frame.alloc<SchedulerClient>();
  const guest::addr_t slot = frame.bytes(4);
  call::sched_register_client(rdram, client, data::kManagerQueue, kMaskRetraceAndPreReset);
  for (;;) {
    call::osReceiveMessage_recomp(rdram, data::kManagerQueue, slot, sdk::kBlock);
    const uint16_t type = SchedulerMessage(rdram, guest::load<uint32_t>(rdram, slot)).type();
    if (type == kSchedRetrace) {
      // The hook gets the tasks in flight, so it can tell whether earlier drawing is still running
      // when a retrace comes.
      if (const uint32_t callback = data::frame_callback_hook(rdram); callback != 0)
        guest::call_pointer<void(int32_t)>(rdram, callback, data::gfx_tasks_in_flight(rdram));
    } else if (type == kSchedPreReset) {
      if (const uint32_t callback = data::pre_reset_callback_hook(rdram); callback != 0)
        guest::call_pointer<void()>(rdram, callback);
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80060248, gfx_manager_thread)

}  // namespace game
