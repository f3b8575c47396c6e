#include "boot_core/graphics.h"

#include "boot_core/display_list.h"
#include "boot_core/rom_loader.h"
#include "calls/boot_core.h"
#include "guest/call.h"
#include "guest/frame.h"
#include "guest/main_section.h"
#include "system_library/frame_buffers.h"
#include "system_library/sdk.h"

namespace game {

namespace {

constexpr guest::addr_t kManagerThread = 0x800B1B90;
constexpr guest::addr_t kManagerQueue = 0x800B42F0;
constexpr guest::addr_t kManagerQueueSlots = 0x800AC6B0;
constexpr guest::addr_t kTaskDoneThread = 0x8009C518;
constexpr guest::addr_t kReplyQueueSlots = 0x8009E6D0;
constexpr guest::addr_t kDepthBuffer = 0x80000400;

// The fixed fields of every task record.
constexpr uint32_t kRspBootCodeRom = 0xB0000B70;
constexpr guest::addr_t kRspBootCode = 0x800D9780;
constexpr uint32_t kRspBootCodeSize = 0x100;
constexpr uint32_t kMicrocodeSize = 0x1000;
constexpr uint32_t kMicrocodeDataSize = 0x800;
constexpr guest::addr_t kRspStack = 0x800DA040;
constexpr uint32_t kRspStackSize = 0x400;
constexpr guest::addr_t kOutputBuffer = 0x800B91D0;
constexpr guest::addr_t kOutputBufferEnd = 0x800D91D0;
constexpr guest::addr_t kYieldBuffer = 0x800B8590;
constexpr uint32_t kYieldBufferSize = 0xC10;

constexpr uint32_t kMaskRetraceAndPreReset = 0x3;

}  // namespace

void gfx_init(guest::Rdram rdram) {
  gfx_manager_create(rdram);
  gfx_set_frame_buffers(rdram, kFrameBufferTable, 3);
  depth_buffer(rdram) = kDepthBuffer;
  gfx_set_task_done_callback(rdram, call::gfx_swap_to_task_frame_buffer.address);
  microcode_table(rdram) = kMicrocodeTable;
  gfx_task_ring_init(rdram);
  // A first frame: the static list, a full sync and the end.
  guest::Frame frame(rdram);
  const guest::addr_t list = frame.bytes(24);
  gfx_store(rdram, list, gbi::call_list(kFirstFrameList));
  gfx_store(rdram, list + 8, gbi::full_sync());
  gfx_store(rdram, list + 16, gbi::end_list());
  gfx_submit_task(rdram, list, 24, 0, 0);
  gfx_wait_idle(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8005F560, gfx_init)

void gfx_manager_create(guest::Rdram rdram) {
  call::osCreateThread_recomp(rdram, kManagerThread, 4, call::gfx_manager_thread.address, 0, 0x800AE6D0, 50);
  call::osStartThread_recomp(rdram, kManagerThread);
}
GUEST_FUNCTION(guest::kMainSection, 0x800601F0, gfx_manager_create)

void gfx_task_ring_init(guest::Rdram rdram) {
  gfx_reply_ordinary(rdram).type() = kReplyOrdinary;
  gfx_reply_frame_end(rdram).type() = kReplyFrameEnd;
  gfx_tasks_in_flight(rdram) = 0;
  gfx_blank_screen(rdram);
  call::osCreateThread_recomp(rdram, kTaskDoneThread, 5, call::gfx_task_done_thread.address, 0, 0x8009E6D0, 60);
  call::osStartThread_recomp(rdram, kTaskDoneThread);
  for (uint32_t k = 0; k < kGfxTaskRingSize; ++k) {
    const GfxTaskRecord record(rdram, kGfxTaskRing + k * GfxTaskRecord::kSize);
    record.next() = record.address() + GfxTaskRecord::kSize;
    record.reply_queue() = kGfxReplyQueue;
    const RspTask task = record.task();
    task.type() = 1;
    task.flags() = 0;
    // The same 256 bytes of boot code, copied once per record.
    load_rom_range(rdram, kRspBootCodeRom, kRspBootCodeRom + kRspBootCodeSize, kRspBootCode);
    task.boot_code() = kRspBootCode;
    task.boot_code_size() = kRspBootCodeSize;
    task.microcode_size() = kMicrocodeSize;
    task.microcode_data_size() = kMicrocodeDataSize;
    task.stack() = kRspStack;
    task.stack_size() = kRspStackSize;
    task.output_buffer() = kOutputBuffer;
    task.output_buffer_end() = kOutputBufferEnd;
    task.yield_buffer() = kYieldBuffer;
    task.yield_buffer_size() = kYieldBufferSize;
  }
  GfxTaskRecord(rdram, kGfxTaskRing + (kGfxTaskRingSize - 1) * GfxTaskRecord::kSize).next() = kGfxTaskRing;
  gfx_next_task(rdram) = kGfxTaskRing;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CB38, gfx_task_ring_init)

void gfx_submit_task(guest::Rdram rdram, guest::addr_t list, uint32_t size, uint32_t microcode, uint32_t flags) {
  const GfxTaskRecord record(rdram, gfx_next_task(rdram));
  const RspTask task = record.task();
  task.flags() = flags >> 16;
  task.data() = list;
  task.data_size() = size;
  const guest::addr_t entry = microcode_table(rdram) + microcode * 8;
  task.microcode() = guest::load<uint32_t>(rdram, entry);
  task.microcode_data() = guest::load<uint32_t>(rdram, entry + 4);
  record.scheduler_flags() = flags & 0xFFFF;
  record.frame_buffer() = drawn_frame_buffer(rdram);
  if ((gfx_previous_flags(rdram) & 0x4) != 0)
    task.flags() |= 0x2;
  gfx_previous_flags(rdram) = static_cast<uint16_t>(flags);
  if ((flags & kTaskLastOfFrame) != 0) {
    record.reply_message() = gfx_reply_frame_end(rdram).address();
    // Drawing moves on to the next buffer of the list (its count is never 0).
    const uint32_t index = (frame_buffer_index(rdram) + 1) % frame_buffer_count(rdram);
    frame_buffer_index(rdram) = index;
    drawn_frame_buffer(rdram) = guest::load<uint32_t>(rdram, frame_buffer_list(rdram) + 4 * index);
  } else {
    record.reply_message() = gfx_reply_ordinary(rdram).address();
  }
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  gfx_tasks_in_flight(rdram) += 1;
  sdk::osSetInterruptMask_recomp(rdram, previous);
  call::osWritebackDataCacheAll_recomp(rdram);
  call::osSendMessage_recomp(rdram, sched_gfx_queue(rdram), record.address(), sdk::kBlock);
  gfx_next_task(rdram) = record.next();
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CCC4, gfx_submit_task)

void gfx_task_done_thread(guest::Rdram rdram, uint32_t) {
  call::osCreateMessageQueue_recomp(rdram, kGfxReplyQueue, kReplyQueueSlots, 8);
  guest::Frame frame(rdram);
  const guest::addr_t slot = frame.bytes(4);
  for (;;) {
    call::osReceiveMessage_recomp(rdram, kGfxReplyQueue, slot, sdk::kBlock);
    const GfxTaskRecord task(rdram, guest::load<uint32_t>(rdram, slot));
    const uint16_t type = SchedulerMessage(rdram, task.reply_message()).type();
    if (type == kReplyFrameEnd) {
      if (const uint32_t callback = gfx_frame_done_callback(rdram); callback != 0)
        guest::call_pointer<void(guest::addr_t)>(rdram, callback, task.address());
      if ((black_screen_state(rdram) & kUnblankOnNextFrame) != 0) {
        call::osViSetBlack_recomp(rdram, 0);
        black_screen_state(rdram) = 1;
      }
    } else if (type == kReplyOrdinary) {
      if (const uint32_t callback = gfx_ordinary_done_callback(rdram); callback != 0)
        guest::call_pointer<void(guest::addr_t)>(rdram, callback, task.address());
    } else {
      continue;
    }
    const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
    gfx_tasks_in_flight(rdram) -= 1;
    sdk::osSetInterruptMask_recomp(rdram, previous);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002CA40, gfx_task_done_thread)

void gfx_set_task_done_callback(guest::Rdram rdram, guest::addr_t callback) {
  const uint32_t previous = sdk::osSetInterruptMask_recomp(rdram, 1);
  gfx_frame_done_callback(rdram) = callback;
  sdk::osSetInterruptMask_recomp(rdram, previous);
}
GUEST_FUNCTION(guest::kMainSection, 0x80060310, gfx_set_task_done_callback)

void gfx_swap_to_task_frame_buffer(guest::Rdram rdram, GfxTaskRecord task) {
  call::osViSwapBuffer_recomp(rdram, task.frame_buffer());
}
GUEST_FUNCTION(guest::kMainSection, 0x80060350, gfx_swap_to_task_frame_buffer)

void gfx_manager_thread(guest::Rdram rdram, uint32_t) {
  call::osCreateMessageQueue_recomp(rdram, kManagerQueue, kManagerQueueSlots, 8);
  guest::Frame frame(rdram);
  const SchedulerClient client = frame.alloc<SchedulerClient>();
  const guest::addr_t slot = frame.bytes(4);
  sched_register_client(rdram, client, kManagerQueue, kMaskRetraceAndPreReset);
  for (;;) {
    call::osReceiveMessage_recomp(rdram, kManagerQueue, slot, sdk::kBlock);
    const uint16_t type = SchedulerMessage(rdram, guest::load<uint32_t>(rdram, slot)).type();
    if (type == kSchedRetrace) {
      if (const uint32_t callback = frame_callback_hook(rdram); callback != 0)
        guest::call_pointer<void(int32_t)>(rdram, callback, gfx_tasks_in_flight(rdram));
    } else if (type == kSchedPreReset) {
      if (const uint32_t callback = pre_reset_callback_hook(rdram); callback != 0)
        guest::call_pointer<void()>(rdram, callback);
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80060248, gfx_manager_thread)

}  // namespace game
