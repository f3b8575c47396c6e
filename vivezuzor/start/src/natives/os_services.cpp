// The SDK's thread, message, event, clock, timer, VI, RSP, audio-interface and
// controller routines: each takes its arguments by the guest calling convention and
// calls the OS services.

#include "recomp/main_section.h"
#include "recomp/sdk_natives.h"
#include "zuvududezi/audio_interface.h"
#include "zuvududezi/clock.h"
#include "zuvududezi/controllers.h"
#include "zuvududezi/events.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/os_records.h"
#include "zuvududezi/threads.h"
#include "zuvududezi/timers.h"
#include "zuvududezi/video_interface.h"

namespace os = zuvududezi;
using guest::addr_t;
using guest::kMainSection;
using guest::Rdram;

// Writes the queue record only and leaves the message array untouched. Calling it again on a queue
// in use resets its counts and forgets the recorded waiters, so it belongs before any send or
// receive.
void osCreateMessageQueue_recomp(Rdram rdram, addr_t queue_address, addr_t messages, int32_t capacity) {
  const os::MessageQueueRecord queue(rdram, queue_address);
  queue.receivers() = 0;
  queue.senders() = 0;
  queue.valid() = 0;
  queue.first() = 0;
  // Counted in messages, not bytes: the array needs four bytes for each, so a capacity of 4 takes
  // 16 bytes. The value is stored unchecked.
  queue.capacity() = capacity;
  queue.messages() = messages;
}
GUEST_NATIVE(kMainSection, 0x80065580, osCreateMessageQueue_recomp)

int32_t osJamMessage_recomp(Rdram rdram, addr_t queue, uint32_t message, int32_t flag) {
  // In the SDK a jammed message goes to the front of the queue, ahead of those already waiting,
  // where osSendMessage adds at the back.
  return os::guest_queue_jam(rdram, queue, message, flag);
}
GUEST_NATIVE(kMainSection, 0x800655B0, osJamMessage_recomp)

int32_t osReceiveMessage_recomp(Rdram rdram, addr_t queue, addr_t out, int32_t flag) {
  // The message is delivered through guest memory at out, while the return value reports success
  // or failure. Callers must therefore read out and not the result.
  return os::guest_queue_receive(rdram, queue, out, flag);
}
GUEST_NATIVE(kMainSection, 0x800656F0, osReceiveMessage_recomp)

int32_t osSendMessage_recomp(Rdram rdram, addr_t queue, uint32_t message, int32_t flag) {
  // The cartridge and flash routines post their completions through this same service, so guest
  // sends and native completions meet in one queue implementation.
  return os::guest_queue_send(rdram, queue, message, flag);
}
GUEST_NATIVE(kMainSection, 0x80065820, osSendMessage_recomp)

void osSetEventMessage_recomp(Rdram, uint32_t event, addr_t queue, uint32_t message) {
  os::register_event_message(event, queue, message);
}
GUEST_NATIVE(kMainSection, 0x80065950, osSetEventMessage_recomp)

void osCreateThread_recomp(Rdram rdram, addr_t thread, int32_t id, addr_t entry, uint32_t argument, addr_t stack_top,
                           int32_t priority) {
  // Creation does not start the thread; osStartThread does. The runtime's thread hook later puts
  // the argument in r4 and the stack top in r29, both sign-extended: 0x80280000 becomes
  // 0xFFFFFFFF80280000.
  os::guest_thread_create(rdram, thread, id, entry, argument, stack_top, priority);
}
GUEST_NATIVE(kMainSection, 0x80065E60, osCreateThread_recomp)

void osStartThread_recomp(Rdram rdram, addr_t thread) { os::guest_thread_start(rdram, thread); }
GUEST_NATIVE(kMainSection, 0x80066020, osStartThread_recomp)

void osStopThread_recomp(Rdram rdram, addr_t thread) { os::guest_thread_stop(rdram, thread); }
GUEST_NATIVE(kMainSection, 0x80066140, osStopThread_recomp)

void osDestroyThread_recomp(Rdram rdram, addr_t thread) { os::guest_thread_destroy(rdram, thread); }
GUEST_NATIVE(kMainSection, 0x8006C950, osDestroyThread_recomp)

int32_t osGetThreadPriority_recomp(Rdram rdram, addr_t thread) { return os::guest_thread_get_priority(rdram, thread); }
GUEST_NATIVE(kMainSection, 0x80065F30, osGetThreadPriority_recomp)

void osSetThreadPriority_recomp(Rdram rdram, addr_t thread, int32_t priority) {
  os::guest_thread_set_priority(rdram, thread, priority);
}
GUEST_NATIVE(kMainSection, 0x80065F50, osSetThreadPriority_recomp)

uint32_t osGetCount_recomp(Rdram) { return os::guest_count_now(); }
// The count is 32 bits wide and wraps, unlike the 64-bit time below. Unsigned subtraction still
// gives the right interval across a wrap: 0x10 - 0xFFFFFFF0 is 0x20.
GUEST_NATIVE(kMainSection, 0x80065A00, osGetCount_recomp)

uint64_t osGetTime_recomp(Rdram) { return os::guest_time_now(); }
GUEST_NATIVE(kMainSection, 0x800662A0, osGetTime_recomp)

void osSetTime_recomp(Rdram, uint64_t time) { os::guest_set_time(time); }
GUEST_NATIVE(kMainSection, 0x80066330, osSetTime_recomp)

int32_t osSetTimer_recomp(Rdram rdram, addr_t timer, uint64_t countdown, uint64_t interval, addr_t queue,
                          uint32_t message) {
  // Countdown and interval are 64-bit, and in the MIPS o32 convention such a value starts at an
  // even register. The timer is in a0, a1 is skipped, the countdown fills a2 and a3, and the rest
  // lies on the stack. Changing a parameter's width would move those after it.
  return os::guest_set_timer(rdram, timer, countdown, interval, queue, message);
}
GUEST_NATIVE(kMainSection, 0x80066350, osSetTimer_recomp)

int32_t osStopTimer_recomp(Rdram rdram, addr_t timer) { return os::guest_stop_timer(rdram, timer); }

// The count/compare interrupt is not modelled.
void osSetCompare_recomp(Rdram, uint32_t /*compare*/) {}

void osViSetEvent_recomp(Rdram, addr_t queue, uint32_t message, uint32_t retrace_count) {
  // In the SDK's terms retrace_count is a divider: with 2, the queue gets the message on every
  // second retrace.
  os::vi_set_event(queue, message, retrace_count);
}
GUEST_NATIVE(kMainSection, 0x80066DB0, osViSetEvent_recomp)

void osViSetMode_recomp(Rdram rdram, addr_t mode) { os::vi_set_mode(rdram, mode); }
GUEST_NATIVE(kMainSection, 0x80066E10, osViSetMode_recomp)

void osViSetSpecialFeatures_recomp(Rdram rdram, uint32_t features) { os::vi_set_special_features(rdram, features); }
GUEST_NATIVE(kMainSection, 0x80066E60, osViSetSpecialFeatures_recomp)

// The picture is scaled by the renderer, not by the VI.
void osViSetVerticalScale_recomp(Rdram, float /*scale*/) {}
// The empty routine is still bound to its address, so a guest call there has a target.
GUEST_NATIVE(kMainSection, 0x80066FD0, osViSetVerticalScale_recomp)

void osViSwapBuffer_recomp(Rdram, addr_t framebuffer) { os::vi_swap_buffer(framebuffer); }
// Only the address is handed over; no pixels are read or copied in this call.
GUEST_NATIVE(kMainSection, 0x80067020, osViSwapBuffer_recomp)

// The guest passes a byte: only its low 8 bits count.
void osViSetBlack_recomp(Rdram, uint8_t black) { os::vi_set_black(black != 0); }
// The parameter type does the narrowing: 0x100 arrives as 0 and turns black off, while 0x101
// arrives as 1 and turns it on.
GUEST_NATIVE(kMainSection, 0x80067380, osViSetBlack_recomp)

void osViSetLineRepeat_recomp(Rdram, uint32_t on) { os::vi_set_line_repeat(on != 0); }

// In the SDK the current buffer is the one on display and the next is the one last given to
// osViSwapBuffer. They differ until a retrace takes up the swap, which is how a game learns that
// its old buffer is free.
addr_t osViGetCurrentFramebuffer_recomp(Rdram) { return os::vi_current_framebuffer(); }
GUEST_NATIVE(kMainSection, 0x800669B0, osViGetCurrentFramebuffer_recomp)

addr_t osViGetNextFramebuffer_recomp(Rdram) { return os::vi_next_framebuffer(); }
GUEST_NATIVE(kMainSection, 0x800669F0, osViGetNextFramebuffer_recomp)

addr_t osVirtualToPhysical_recomp(Rdram, addr_t address) { return os::physical_address(address); }
GUEST_NATIVE(kMainSection, 0x80061E90, osVirtualToPhysical_recomp)

void osStartRspTask_recomp(Rdram rdram, addr_t task) { os::dispatch_rsp_task(rdram, task); }
// The separate prepare step is one of the no-ops below, so the task record must be complete in
// guest memory when this call is made.
GUEST_NATIVE(kMainSection, 0x80065C1C, osStartRspTask_recomp)

uint32_t osAiGetLength_recomp(Rdram) { return os::ai_get_length(); }
GUEST_NATIVE(kMainSection, 0x80061540, osAiGetLength_recomp)

uint32_t osAiGetStatus_recomp(Rdram) { return os::ai_get_status(); }
GUEST_NATIVE(kMainSection, 0x80061550, osAiGetStatus_recomp)

guest::ZeroExtended osAiSetFrequency_recomp(Rdram, uint32_t frequency) { return {os::ai_set_frequency(frequency)}; }
// The wrapper type asks for zero extension in the 64-bit result register. It matters when bit 31
// is set: -1 arrives as 0x00000000FFFFFFFF, not as all ones.
GUEST_NATIVE(kMainSection, 0x80061560, osAiSetFrequency_recomp)

int32_t osAiSetNextBuffer_recomp(Rdram rdram, addr_t buffer, uint32_t bytes) {
  return os::ai_set_next_buffer(rdram, buffer, bytes);
}
GUEST_NATIVE(kMainSection, 0x80061680, osAiSetNextBuffer_recomp)

int32_t osControllerStartQuery_recomp(Rdram rdram, addr_t /*queue*/) { return os::controller_start_query(rdram); }
// The queue is not passed on, so the service cannot post to it from this call. The results are
// fetched separately by osControllerGetStatus.
GUEST_NATIVE(kMainSection, 0x80061900, osControllerStartQuery_recomp)

void osControllerGetStatus_recomp(Rdram rdram, addr_t statuses) { os::controller_get_status(rdram, statuses); }
GUEST_NATIVE(kMainSection, 0x80061980, osControllerGetStatus_recomp)

int32_t osControllerStartRead_recomp(Rdram rdram, addr_t /*queue*/) { return os::controller_start_read(rdram); }
GUEST_NATIVE(kMainSection, 0x800619A0, osControllerStartRead_recomp)

void osControllerGetReadData_recomp(Rdram rdram, addr_t pads) { os::controller_get_read_data(rdram, pads); }
// Second half of a read: osControllerStartRead goes first, and this call then writes the pad
// records to guest memory at pads.
GUEST_NATIVE(kMainSection, 0x80061A28, osControllerGetReadData_recomp)

int32_t osControllerInit_recomp(Rdram rdram, addr_t /*queue*/, addr_t pattern, addr_t statuses) {
  // Two outputs in guest memory: in the SDK, pattern receives one byte with a bit for each
  // connected controller, so 0x05 means the first and third ports, and statuses receives the
  // records.
  return os::controller_init(rdram, pattern, statuses);
}
GUEST_NATIVE(kMainSection, 0x80061B80, osControllerInit_recomp)

int32_t osRumbleSet_recomp(Rdram rdram, addr_t record, uint32_t on) { return os::rumble_set(rdram, record, on); }
// Passes the word on whole, without reducing it to a bool as osViSetBlack does. The record is the
// one osRumbleInit was given, so that call comes first.
GUEST_NATIVE(kMainSection, 0x80067E00, osRumbleSet_recomp)

int32_t osRumbleInit_recomp(Rdram rdram, addr_t /*queue*/, addr_t record, uint32_t channel) {
  return os::rumble_init(rdram, record, channel);
}
GUEST_NATIVE(kMainSection, 0x80067F44, osRumbleInit_recomp)

// Guest memory needs no cache maintenance, and interrupts are not masked.
void osWritebackDataCache_recomp(Rdram, addr_t /*address*/, uint32_t /*length*/) {}
// Native routines and guest code work on the same rdram block, so there is no stale copy to write
// back before a DMA or to discard after one.
GUEST_NATIVE(kMainSection, 0x80061720, osWritebackDataCache_recomp)

void osInvalidateDataCache_recomp(Rdram, addr_t /*address*/, uint32_t /*length*/) {}
GUEST_NATIVE(kMainSection, 0x800617D0, osInvalidateDataCache_recomp)

void osWritebackDataCacheAll_recomp(Rdram) {}
GUEST_NATIVE(kMainSection, 0x800618D0, osWritebackDataCacheAll_recomp)

// Leaves v0 as it was.
void osSetInterruptMask_recomp(Rdram, uint32_t /*mask*/) {}
// The void return type is what leaves v0 alone; returning a value here would overwrite it.
GUEST_NATIVE(kMainSection, 0x80060940, osSetInterruptMask_recomp)

// One body for several routines, each at its own address and called by its own name;
// each accepts the arguments its callers pass (the hooks at its address see them).
void os_noop_recomp(Rdram, guest::VarArgs) {}
// The third argument is the shared body and the fourth the routine's own name. The body returns
// nothing, so a routine whose caller reads a result belongs with the zero or one bodies below.
GUEST_NATIVE_AS(kMainSection, 0x8006B360, os_noop_recomp, os_noop_before_list_push)
GUEST_NATIVE_AS(kMainSection, 0x8006A708, os_noop_recomp, os_noop_system_start)
GUEST_NATIVE_AS(kMainSection, 0x8006B3D0, os_noop_recomp, os_noop_after_list_push)
GUEST_NATIVE_AS(kMainSection, 0x80061850, os_noop_recomp, os_noop_data_cache_range)
GUEST_NATIVE_AS(kMainSection, 0x80066A70, os_noop_recomp, os_noop_video_init)
GUEST_NATIVE_AS(kMainSection, 0x8006C700, os_noop_recomp, os_noop_pre_reset)
GUEST_NATIVE_AS(kMainSection, 0x80065A10, os_noop_recomp, os_noop_prepare_task)
GUEST_NATIVE_AS(kMainSection, 0x80065C50, os_noop_recomp, os_noop_yield_rsp)
GUEST_NATIVE_AS(kMainSection, 0x800609E0, os_noop_recomp, os_noop_cart_manager)

int32_t os_return_zero_recomp(Rdram, guest::VarArgs) { return 0; }
// For the yield query, 0 means the task did not yield, which agrees with the yield request above
// doing nothing.
GUEST_NATIVE_AS(kMainSection, 0x8006C690, os_return_zero_recomp, os_return_zero)
GUEST_NATIVE_AS(kMainSection, 0x80065C70, os_return_zero_recomp, os_rsp_task_yielded)

int32_t os_return_one_recomp(Rdram, guest::VarArgs) { return 1; }
// These pak routines report failure without touching guest memory, so callers must not expect
// their output arguments to be filled.
GUEST_NATIVE_AS(kMainSection, 0x80068190, os_return_one_recomp, os_pak_service_4_repair)
GUEST_NATIVE_AS(kMainSection, 0x800685C0, os_return_one_recomp, os_pak_service_5)
GUEST_NATIVE_AS(kMainSection, 0x80068C20, os_return_one_recomp, os_pak_service_6)
GUEST_NATIVE_AS(kMainSection, 0x80068DC0, os_return_one_recomp, os_pak_service_4)
GUEST_NATIVE_AS(kMainSection, 0x80068F80, os_return_one_recomp, os_pak_service_2)
GUEST_NATIVE_AS(kMainSection, 0x80069190, os_return_one_recomp, os_pak_open)
GUEST_NATIVE_AS(kMainSection, 0x800687E0, os_return_one_recomp, os_pak_service_3)

// A pak service: stores 0 at the two word addresses it receives and fails with 1.
int32_t os_clear_two_words_return_one_recomp(Rdram rdram, uint32_t /*a0*/, addr_t first, addr_t second) {
  // Both words are cleared before the failure is returned, so a caller that reads them without
  // checking the result finds 0 and not leftover stack contents.
  guest::store<uint32_t>(rdram, first, 0);
  guest::store<uint32_t>(rdram, second, 0);
  return 1;
}

// The debug port's word write on the cartridge bus (handle, bus address, word): there
// is no such device, so nothing is written.
int32_t cart_bus_write_recomp(Rdram, addr_t /*handle*/, uint32_t /*bus_address*/, uint32_t /*word*/) { return 0; }
