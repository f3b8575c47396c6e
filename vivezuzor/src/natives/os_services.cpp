// The SDK's thread, message, event, clock, timer, VI, RSP, audio-interface and
// controller routines: each unpacks its arguments and calls the OS services.

#include "guest/main_section.h"
#include "native_args.h"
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

using namespace recomp::natives;
namespace os = zuvududezi;

// Reads argument word n: 0 to 3 from registers, 4 and up from the caller's stack. It expands to
// the names rdram and ctx, so a service using it must name both parameters; those that leave rdram
// unnamed take no arguments through it.
#define A(n) arg(rdram, ctx, n)

// The argument order is queue, message storage, capacity. The storage is only recorded, not
// cleared, since a valid count of 0 already makes its contents meaningless.
void osCreateMessageQueue_recomp(uint8_t* rdram, recomp_context* ctx) {
  const os::MessageQueueRecord queue(rdram, A(0));
  queue.receivers() = 0;
  queue.senders() = 0;
  queue.valid() = 0;
  queue.first() = 0;
  queue.capacity() = static_cast<int32_t>(A(2));
  queue.messages() = A(1);
}

// The flag is the third word, passed on as a signed value, and the queue's answer goes back in v0.
// Send and receive follow the same pattern.
void osJamMessage_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, os::guest_queue_jam(rdram, A(0), A(1), static_cast<int32_t>(A(2))));
}
// Word 1 is a guest address for the received message here, whereas in the jam and send services it
// is the message itself.
void osReceiveMessage_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, os::guest_queue_receive(rdram, A(0), A(1), static_cast<int32_t>(A(2))));
}
void osSendMessage_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, os::guest_queue_send(rdram, A(0), A(1), static_cast<int32_t>(A(2))));
}
// The event, queue address and message are handed over as plain words, without the guest memory
// pointer.
void osSetEventMessage_recomp(uint8_t* rdram, recomp_context* ctx) { os::register_event_message(A(0), A(1), A(2)); }

// Six arguments: the entry's argument and the stack top follow the entry, so words 4 and 5 (stack
// top and priority) come from the caller's stack at sp + 16 and sp + 20. The id and the priority
// are signed.
void osCreateThread_recomp(uint8_t* rdram, recomp_context* ctx) {
  os::guest_thread_create(rdram, A(0), static_cast<int32_t>(A(1)), A(2), A(3), A(4), static_cast<int32_t>(A(5)));
}
void osStartThread_recomp(uint8_t* rdram, recomp_context* ctx) { os::guest_thread_start(rdram, A(0)); }
void osStopThread_recomp(uint8_t* rdram, recomp_context* ctx) { os::guest_thread_stop(rdram, A(0)); }
void osDestroyThread_recomp(uint8_t* rdram, recomp_context* ctx) { os::guest_thread_destroy(rdram, A(0)); }
// The cast to uint32_t loses nothing: a priority of -1 becomes 0xFFFFFFFF, which set_v0
// sign-extends to -1 again.
void osGetThreadPriority_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(os::guest_thread_get_priority(rdram, A(0))));
}
void osSetThreadPriority_recomp(uint8_t* rdram, recomp_context* ctx) {
  os::guest_thread_set_priority(rdram, A(0), static_cast<int32_t>(A(1)));
}

// The 32-bit count is sign-extended like any other word result, so 0x80000000 sits in the register
// as 0xFFFFFFFF80000000. Guest code looking at the low 32 bits sees the plain count.
void osGetCount_recomp(uint8_t*, recomp_context* ctx) { set_v0(ctx, os::guest_count_now()); }
// A 64-bit result takes two registers, the high word in v0 and the low word in v1 (r3), each
// sign-extended by itself. A time of 0x180000000 gives v0 = 1 and v1 = 0xFFFFFFFF80000000.
void osGetTime_recomp(uint8_t*, recomp_context* ctx) {
  const uint64_t time = os::guest_time_now();
  set_v0(ctx, static_cast<uint32_t>(time >> 32));
  ctx->r3 = recomp::sign_extend32(static_cast<uint32_t>(time));
}
// The time arrives as two words, high first, which arg64 joins: words 1 and 0x80000000 make
// 0x180000000.
void osSetTime_recomp(uint8_t* rdram, recomp_context* ctx) { os::guest_set_time(arg64(rdram, ctx, 0)); }
// The 64-bit countdown and interval start on even words, so word 1 after the timer address is
// padding and is skipped. The countdown is words 2 and 3, the interval 4 and 5, the queue 6 and
// the message 7; everything from word 4 on is on the stack.
void osSetTimer_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(
                  os::guest_set_timer(rdram, A(0), arg64(rdram, ctx, 2), arg64(rdram, ctx, 4), A(6), A(7))));
}
void osStopTimer_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(os::guest_stop_timer(rdram, A(0))));
}
// The count/compare interrupt is not modelled.
void osSetCompare_recomp(uint8_t*, recomp_context*) {}

// The words are the queue, the message and the retrace count, in that order.
void osViSetEvent_recomp(uint8_t* rdram, recomp_context* ctx) { os::vi_set_event(A(0), A(1), A(2)); }
void osViSetMode_recomp(uint8_t* rdram, recomp_context* ctx) { os::vi_set_mode(rdram, A(0)); }
void osViSetSpecialFeatures_recomp(uint8_t* rdram, recomp_context* ctx) { os::vi_set_special_features(rdram, A(0)); }
// The scale is ignored: the service exists so that guest calls to its address have a target.
void osViSetVerticalScale_recomp(uint8_t*, recomp_context*) {}
void osViSwapBuffer_recomp(uint8_t* rdram, recomp_context* ctx) { os::vi_swap_buffer(A(0)); }
// The flag is a byte, so only the low 8 bits count: 0x100 reads as not black. The upper bits of
// the argument register are not part of the value.
void osViSetBlack_recomp(uint8_t* rdram, recomp_context* ctx) { os::vi_set_black((A(0) & 0xFF) != 0); }
// The whole word is the flag here, unlike in osViSetBlack, so 0x100 turns line repeat on.
void osViSetLineRepeat_recomp(uint8_t* rdram, recomp_context* ctx) { os::vi_set_line_repeat(A(0) != 0); }
// The framebuffer address is returned as a sign-extended word, the form in which 64-bit guest
// registers hold addresses such as 0x80200000.
void osViGetCurrentFramebuffer_recomp(uint8_t*, recomp_context* ctx) { set_v0(ctx, os::vi_current_framebuffer()); }
void osViGetNextFramebuffer_recomp(uint8_t*, recomp_context* ctx) { set_v0(ctx, os::vi_next_framebuffer()); }
void osVirtualToPhysical_recomp(uint8_t* rdram, recomp_context* ctx) { set_v0(ctx, os::physical_address(A(0))); }
void osStartRspTask_recomp(uint8_t* rdram, recomp_context* ctx) { os::dispatch_rsp_task(rdram, A(0)); }

void osAiGetLength_recomp(uint8_t*, recomp_context* ctx) { set_v0(ctx, os::ai_get_length()); }
void osAiGetStatus_recomp(uint8_t*, recomp_context* ctx) { set_v0(ctx, os::ai_get_status()); }
void osAiSetFrequency_recomp(uint8_t* rdram, recomp_context* ctx) { set_v0(ctx, os::ai_set_frequency(A(0))); }
// Takes the buffer address and its length in bytes, and hands the signed result of the audio
// interface back to the guest.
void osAiSetNextBuffer_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(os::ai_set_next_buffer(rdram, A(0), A(1))));
}

// The guest passes a queue in word 0, but it is not read or forwarded; osControllerStartRead does
// the same.
void osControllerStartQuery_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(os::controller_start_query(rdram)));
}
void osControllerGetStatus_recomp(uint8_t* rdram, recomp_context* ctx) { os::controller_get_status(rdram, A(0)); }
void osControllerStartRead_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(os::controller_start_read(rdram)));
}
void osControllerGetReadData_recomp(uint8_t* rdram, recomp_context* ctx) { os::controller_get_read_data(rdram, A(0)); }
// Starts at word 1: word 0 is the queue, which is not forwarded. Words 1 and 2 are the guest
// addresses for the controller pattern and the statuses.
void osControllerInit_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(os::controller_init(rdram, A(1), A(2))));
}
void osRumbleSet_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(os::rumble_set(rdram, A(0), A(1))));
}
// Word 0 is again the queue and is skipped; the record and the channel are words 1 and 2.
void osRumbleInit_recomp(uint8_t* rdram, recomp_context* ctx) {
  set_v0(ctx, static_cast<uint32_t>(os::rumble_init(rdram, A(1), A(2))));
}

// Guest memory needs no cache maintenance, and interrupts are not masked.
void osWritebackDataCache_recomp(uint8_t*, recomp_context*) {}
void osInvalidateDataCache_recomp(uint8_t*, recomp_context*) {}
void osWritebackDataCacheAll_recomp(uint8_t*, recomp_context*) {}
void osSetInterruptMask_recomp(uint8_t*, recomp_context*) {}
// Shared by nine guest addresses in the list below. It leaves v0 as it was, so it suits routines
// whose result is not used; the two variants after it set a fixed answer.
void os_noop_recomp(uint8_t*, recomp_context*) {}
void os_return_zero_recomp(uint8_t*, recomp_context* ctx) { set_v0(ctx, 0); }
void os_return_one_recomp(uint8_t*, recomp_context* ctx) { set_v0(ctx, 1); }
// A pak service: stores 0 at the two word addresses it receives and fails with 1.
void os_clear_two_words_return_one_recomp(uint8_t* rdram, recomp_context* ctx) {
  // Word 0 is not used; the two addresses are words 1 and 2. Both are written without a null
  // check, so the caller must pass valid guest addresses.
  guest::store<uint32_t>(rdram, A(1), 0);
  guest::store<uint32_t>(rdram, A(2), 0);
  set_v0(ctx, 1);
}
// The debug port's word write on the cartridge bus (handle, bus address, word): there
// is no such device, so nothing is written.
void cart_bus_write_recomp(uint8_t*, recomp_context* ctx) { set_v0(ctx, 0); }

#undef A

namespace guest {

// Ties each guest address to the native that replaces the routine there; several addresses may
// share one native. osStopTimer, osSetCompare, osViSetLineRepeat, os_clear_two_words_return_one
// and cart_bus_write are absent because recompiled code calls them directly.
GUEST_NATIVE(kMainSection, 0x80065580, osCreateMessageQueue_recomp)
GUEST_NATIVE(kMainSection, 0x800655B0, osJamMessage_recomp)
GUEST_NATIVE(kMainSection, 0x800656F0, osReceiveMessage_recomp)
GUEST_NATIVE(kMainSection, 0x80065820, osSendMessage_recomp)
GUEST_NATIVE(kMainSection, 0x80065950, osSetEventMessage_recomp)
GUEST_NATIVE(kMainSection, 0x80065E60, osCreateThread_recomp)
GUEST_NATIVE(kMainSection, 0x80066020, osStartThread_recomp)
GUEST_NATIVE(kMainSection, 0x80066140, osStopThread_recomp)
GUEST_NATIVE(kMainSection, 0x8006C950, osDestroyThread_recomp)
GUEST_NATIVE(kMainSection, 0x80065F30, osGetThreadPriority_recomp)
GUEST_NATIVE(kMainSection, 0x80065F50, osSetThreadPriority_recomp)
GUEST_NATIVE(kMainSection, 0x80065A00, osGetCount_recomp)
GUEST_NATIVE(kMainSection, 0x800662A0, osGetTime_recomp)
GUEST_NATIVE(kMainSection, 0x80066330, osSetTime_recomp)
GUEST_NATIVE(kMainSection, 0x80066350, osSetTimer_recomp)
GUEST_NATIVE(kMainSection, 0x80066DB0, osViSetEvent_recomp)
GUEST_NATIVE(kMainSection, 0x80066E10, osViSetMode_recomp)
GUEST_NATIVE(kMainSection, 0x80066E60, osViSetSpecialFeatures_recomp)
GUEST_NATIVE(kMainSection, 0x80066FD0, osViSetVerticalScale_recomp)
GUEST_NATIVE(kMainSection, 0x80067020, osViSwapBuffer_recomp)
GUEST_NATIVE(kMainSection, 0x80067380, osViSetBlack_recomp)
GUEST_NATIVE(kMainSection, 0x800669B0, osViGetCurrentFramebuffer_recomp)
GUEST_NATIVE(kMainSection, 0x800669F0, osViGetNextFramebuffer_recomp)
GUEST_NATIVE(kMainSection, 0x80061E90, osVirtualToPhysical_recomp)
GUEST_NATIVE(kMainSection, 0x80065C1C, osStartRspTask_recomp)
GUEST_NATIVE(kMainSection, 0x80061540, osAiGetLength_recomp)
GUEST_NATIVE(kMainSection, 0x80061550, osAiGetStatus_recomp)
GUEST_NATIVE(kMainSection, 0x80061560, osAiSetFrequency_recomp)
GUEST_NATIVE(kMainSection, 0x80061680, osAiSetNextBuffer_recomp)
GUEST_NATIVE(kMainSection, 0x80061900, osControllerStartQuery_recomp)
GUEST_NATIVE(kMainSection, 0x80061980, osControllerGetStatus_recomp)
GUEST_NATIVE(kMainSection, 0x800619A0, osControllerStartRead_recomp)
GUEST_NATIVE(kMainSection, 0x80061A28, osControllerGetReadData_recomp)
GUEST_NATIVE(kMainSection, 0x80061B80, osControllerInit_recomp)
GUEST_NATIVE(kMainSection, 0x80067E00, osRumbleSet_recomp)
GUEST_NATIVE(kMainSection, 0x80067F44, osRumbleInit_recomp)
GUEST_NATIVE(kMainSection, 0x80061720, osWritebackDataCache_recomp)
GUEST_NATIVE(kMainSection, 0x800617D0, osInvalidateDataCache_recomp)
GUEST_NATIVE(kMainSection, 0x800618D0, osWritebackDataCacheAll_recomp)
GUEST_NATIVE(kMainSection, 0x80060940, osSetInterruptMask_recomp)
GUEST_NATIVE(kMainSection, 0x8006B360, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x8006A708, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x8006B3D0, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x80061850, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x80066A70, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x8006C700, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x80065A10, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x80065C50, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x800609E0, os_noop_recomp)
GUEST_NATIVE(kMainSection, 0x8006C690, os_return_zero_recomp)
GUEST_NATIVE(kMainSection, 0x80065C70, os_return_zero_recomp)
GUEST_NATIVE(kMainSection, 0x80068190, os_return_one_recomp)
GUEST_NATIVE(kMainSection, 0x800685C0, os_return_one_recomp)
GUEST_NATIVE(kMainSection, 0x80068C20, os_return_one_recomp)
GUEST_NATIVE(kMainSection, 0x80068DC0, os_return_one_recomp)
GUEST_NATIVE(kMainSection, 0x80068F80, os_return_one_recomp)
GUEST_NATIVE(kMainSection, 0x80069190, os_return_one_recomp)
GUEST_NATIVE(kMainSection, 0x800687E0, os_return_one_recomp)

}  // namespace guest
