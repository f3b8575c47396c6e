#pragma once

// The runtime's native services as guest code calls them: typed, with the guest
// calling convention. Services that stand at a guest address are called through the
// lookup (so a replacement there is seen); the few without one are called directly.
// The idle park and the host-message wait are the OS services' own.

#include "guest/frame.h"
#include "guest/function.h"
#include "recomp/sdk_natives.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/threads.h"

namespace sdk {

using guest::addr_t;
using guest::Rdram;

inline constexpr int32_t kBlock = 1;
inline constexpr int32_t kNoBlock = 0;

inline void osCreateThread_recomp(Rdram rdram, addr_t thread, int32_t id, addr_t entry, uint32_t argument,
                                  addr_t stack_top, int32_t priority) {
  guest::call(rdram, 0x80065E60, thread, id, entry, argument, stack_top, priority);
}
inline void osStartThread_recomp(Rdram rdram, addr_t thread) { guest::call(rdram, 0x80066020, thread); }
inline void osStopThread_recomp(Rdram rdram, addr_t thread) { guest::call(rdram, 0x80066140, thread); }
inline void osSetThreadPriority_recomp(Rdram rdram, addr_t thread, int32_t priority) {
  guest::call(rdram, 0x80065F50, thread, priority);
}

inline void osCreateMessageQueue_recomp(Rdram rdram, addr_t queue, addr_t messages, int32_t capacity) {
  guest::call(rdram, 0x80065580, queue, messages, capacity);
}
inline int32_t osSendMessage_recomp(Rdram rdram, addr_t queue, uint32_t message, int32_t flag) {
  return guest::call<int32_t>(rdram, 0x80065820, queue, message, flag);
}
inline int32_t osReceiveMessage_recomp(Rdram rdram, addr_t queue, addr_t out, int32_t flag) {
  return guest::call<int32_t>(rdram, 0x800656F0, queue, out, flag);
}
inline void osSetEventMessage_recomp(Rdram rdram, uint32_t event, addr_t queue, uint32_t message) {
  guest::call(rdram, 0x80065950, event, queue, message);
}

inline void osViSetEvent_recomp(Rdram rdram, addr_t queue, uint32_t message, uint32_t retraces) {
  guest::call(rdram, 0x80066DB0, queue, message, retraces);
}
inline void osViSetMode_recomp(Rdram rdram, addr_t mode) { guest::call(rdram, 0x80066E10, mode); }
inline void osViSetSpecialFeatures_recomp(Rdram rdram, uint32_t features) { guest::call(rdram, 0x80066E60, features); }
inline void osViSetBlack_recomp(Rdram rdram, uint32_t black) { guest::call(rdram, 0x80067380, black); }
inline void osViSetLineRepeat_recomp(Rdram rdram, uint32_t on) { ::osViSetLineRepeat_recomp(rdram, on); }
inline void osViSetVerticalScale_recomp(Rdram rdram, float scale) { guest::call(rdram, 0x80066FD0, scale); }
inline void osViSwapBuffer_recomp(Rdram rdram, addr_t frame_buffer) { guest::call(rdram, 0x80067020, frame_buffer); }
inline addr_t osViGetCurrentFramebuffer_recomp(Rdram rdram) { return guest::call<addr_t>(rdram, 0x800669B0); }
inline addr_t osViGetNextFramebuffer_recomp(Rdram rdram) { return guest::call<addr_t>(rdram, 0x800669F0); }
inline addr_t osVirtualToPhysical_recomp(Rdram rdram, addr_t address) {
  return guest::call<addr_t>(rdram, 0x80061E90, address);
}

inline void osStartRspTask_recomp(Rdram rdram, addr_t task) { guest::call(rdram, 0x80065C1C, task); }
inline uint32_t osGetCount_recomp(Rdram rdram) { return guest::call<uint32_t>(rdram, 0x80065A00); }
inline uint64_t osGetTime_recomp(Rdram rdram) { return guest::call<uint64_t>(rdram, 0x800662A0); }
inline void osSetTime_recomp(Rdram rdram, uint64_t time) { guest::call(rdram, 0x80066330, time); }

inline addr_t osCartHandleInit_recomp(Rdram rdram) { return guest::call<addr_t>(rdram, 0x80060F10); }
inline int32_t osPiReadWord_recomp(Rdram rdram, addr_t handle, uint32_t bus_address, addr_t destination) {
  return guest::call<int32_t>(rdram, 0x80060DC0, handle, bus_address, destination);
}
inline int32_t osStartPiDma_recomp(Rdram rdram, addr_t handle, addr_t request, int32_t direction) {
  return guest::call<int32_t>(rdram, 0x80060E20, handle, request, direction);
}
// The debug port's word write on the cartridge bus.
inline int32_t cart_bus_write_recomp(Rdram rdram, addr_t handle, uint32_t bus_address, uint32_t word) {
  return ::cart_bus_write_recomp(rdram, handle, bus_address, word);
}
inline int32_t osControllerInit_recomp(Rdram rdram, addr_t queue, addr_t pattern, addr_t status) {
  return guest::call<int32_t>(rdram, 0x80061B80, queue, pattern, status);
}
inline int32_t osControllerStartQuery_recomp(Rdram rdram, addr_t queue) {
  return guest::call<int32_t>(rdram, 0x80061900, queue);
}
inline void osControllerGetStatus_recomp(Rdram rdram, addr_t statuses) { guest::call(rdram, 0x80061980, statuses); }
inline int32_t osControllerStartRead_recomp(Rdram rdram, addr_t queue) {
  return guest::call<int32_t>(rdram, 0x800619A0, queue);
}
inline void osControllerGetReadData_recomp(Rdram rdram, addr_t pads) { guest::call(rdram, 0x80061A28, pads); }
inline int32_t osRumbleInit_recomp(Rdram rdram, addr_t queue, addr_t handle, int32_t controller) {
  return guest::call<int32_t>(rdram, 0x80067F44, queue, handle, controller);
}
inline int32_t osRumbleSet_recomp(Rdram rdram, addr_t handle, int32_t on) {
  return guest::call<int32_t>(rdram, 0x80067E00, handle, on);
}

inline void osWritebackDataCache_recomp(Rdram rdram, addr_t address, uint32_t length) {
  guest::call(rdram, 0x80061720, address, length);
}
inline void osInvalidateDataCache_recomp(Rdram rdram, addr_t address, uint32_t length) {
  guest::call(rdram, 0x800617D0, address, length);
}
inline void osWritebackDataCacheAll_recomp(Rdram rdram) { guest::call(rdram, 0x800618D0); }
// Interrupts are not masked in this runtime; the guest still brackets its short edits.
inline uint32_t osSetInterruptMask_recomp(Rdram rdram, uint32_t mask) {
  return guest::call<uint32_t>(rdram, 0x80060940, mask);
}
inline addr_t osFlashInit_recomp(Rdram rdram) { return guest::call<addr_t>(rdram, 0x8006EF68); }
// Page numbers count 128-byte pages; the I/O request is not read by this runtime.
inline int32_t osFlashReadArray_recomp(Rdram rdram, addr_t request, int32_t priority, uint32_t page, addr_t destination,
                                       uint32_t count, addr_t queue) {
  return guest::call<int32_t>(rdram, 0x8006F75C, request, priority, page, destination, count, queue);
}
inline int32_t osFlashWriteBuffer_recomp(Rdram rdram, addr_t request, int32_t priority, addr_t source, addr_t queue) {
  return guest::call<int32_t>(rdram, 0x8006F550, request, priority, source, queue);
}
inline int32_t osFlashWriteArray_recomp(Rdram rdram, uint32_t page) {
  return guest::call<int32_t>(rdram, 0x8006F61C, page);
}
inline int32_t osFlashSectorErase_recomp(Rdram rdram, uint32_t page) {
  return guest::call<int32_t>(rdram, 0x8006F424, page);
}

// The no-op service at a guest address, with the arguments the guest passes.
template <class... A>
inline void os_noop_recomp(Rdram rdram, addr_t address, A... args) {
  guest::call(rdram, address, args...);
}
// The controller-pak services at their guest addresses: every one answers 1, as no
// pak file system exists here.
template <class... A>
inline int32_t pak_service_recomp(Rdram rdram, addr_t address, A... args) {
  return guest::call<int32_t>(rdram, address, args...);
}
// The two pak services without an address: one answers 1, the other also clears the
// two words it is given.
inline int32_t os_return_one_recomp(Rdram rdram) { return ::os_return_one_recomp(rdram); }
inline int32_t os_clear_two_words_return_one_recomp(Rdram rdram, uint32_t a0, addr_t first, addr_t second) {
  return ::os_clear_two_words_return_one_recomp(rdram, a0, first, second);
}
// The service at 0x80065C70: whether a graphics task yielded (never, here).
inline int32_t rsp_task_yielded(Rdram rdram) { return guest::call<int32_t>(rdram, 0x80065C70); }

// A one-message queue on the caller's guest stack, created fresh for one blocking call
// and waited on for its completion message.
class CompletionQueue {
 public:
  explicit CompletionQueue(Rdram rdram)
      : rdram_(rdram), frame_(rdram), queue_(frame_.bytes(0x18)), slot_(frame_.bytes(4)) {
    osCreateMessageQueue_recomp(rdram, queue_, slot_, 1);
  }
  addr_t address() const { return queue_; }
  void wait() const { osReceiveMessage_recomp(rdram_, queue_, slot_, kBlock); }

 private:
  Rdram rdram_;
  guest::Frame frame_;
  addr_t queue_;
  addr_t slot_;
};

// The TLB-map services: entry, page mask, virtual address, even and odd physical page
// (-1: none), address-space id (-1: global).
inline void osMapRange_recomp(Rdram rdram, int32_t entry, uint32_t page_mask, addr_t virtual_address, int32_t even_page,
                              int32_t odd_page, int32_t asid) {
  guest::call_entry<void>(rdram, ::osMapRange_recomp, entry, page_mask, virtual_address, even_page, odd_page, asid);
}
inline void osUnmapRange_recomp(Rdram rdram, int32_t entry) {
  guest::call_entry<void>(rdram, ::osUnmapRange_recomp, entry);
}

[[noreturn]] inline void pause_self(Rdram rdram) { zuvududezi::pause_self(rdram); }
inline void yield_for_host_messages(Rdram rdram) { zuvududezi::yield_for_host_messages(rdram); }

}  // namespace sdk
