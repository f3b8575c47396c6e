#pragma once

// The runtime's native services as guest code calls them. The services at a guest
// address are called through the lookup by their typed calls, `call::osCreateThread_recomp`
// and the others (calls/vivezuzor.h, included here), so that a replacement there is
// seen; the few without one are called directly below. The idle park and the
// host-message wait are the OS services' own.

#include "calls/vivezuzor.h"
#include "guest/frame.h"
#include "recomp/guest_declaration.h"
#include "recomp/guest_function.h"
#include "recomp/sdk_natives.h"
#include "zuvududezi/message_queue.h"
#include "zuvududezi/threads.h"

namespace sdk {

using guest::addr_t;
using guest::Rdram;

inline constexpr int32_t kBlock = 1;
inline constexpr int32_t kNoBlock = 0;

// The services without a guest address, called directly.
inline void osViSetLineRepeat_recomp(Rdram rdram, uint32_t on) { ::osViSetLineRepeat_recomp(rdram, on); }
// The debug port's word write on the cartridge bus.
inline int32_t cart_bus_write_recomp(Rdram rdram, addr_t handle, uint32_t bus_address, uint32_t word) {
  return ::cart_bus_write_recomp(rdram, handle, bus_address, word);
}
// The two pak services without an address: one answers 1, the other also clears the
// two words it is given. The first runs the body that the pak services at addresses
// share (call::os_pak_open and the others), which no address reaches here.
inline int32_t os_return_one_recomp(Rdram rdram) {
  GUEST_HOST_FORM(return ::os_return_one_recomp(rdram, guest::VarArgs{0});)
}
inline int32_t os_clear_two_words_return_one_recomp(Rdram rdram, uint32_t a0, addr_t first, addr_t second) {
  return ::os_clear_two_words_return_one_recomp(rdram, a0, first, second);
}

// Interrupts are not masked in this runtime; the guest still brackets its short edits.
// The service leaves v0 as it was, which is what the caller reads back.
inline uint32_t osSetInterruptMask_recomp(Rdram rdram, uint32_t mask) {
  call::osSetInterruptMask_recomp(rdram, mask);
  return static_cast<uint32_t>(guest::current_context()->r2);
}

// A one-message queue on the caller's guest stack, created fresh for one blocking call
// and waited on for its completion message.
class CompletionQueue {
 public:
  explicit CompletionQueue(Rdram rdram)
      : rdram_(rdram), frame_(rdram), queue_(frame_.bytes(0x18)), slot_(frame_.bytes(4)) {
    call::osCreateMessageQueue_recomp(rdram, queue_, slot_, 1);
  }
  addr_t address() const { return queue_; }
  void wait() const { call::osReceiveMessage_recomp(rdram_, queue_, slot_, kBlock); }

 private:
  Rdram rdram_;
  guest::Frame frame_;
  addr_t queue_;
  addr_t slot_;
};

// The TLB-map services: entry, page mask, virtual address, even and odd physical page
// (-1: none), address-space id (-1: global). They have no guest address: their entries
// are called directly, with the arguments placed as the guest passes them.
inline void osMapRange_recomp(Rdram rdram, int32_t entry, uint32_t page_mask, addr_t virtual_address, int32_t even_page,
                              int32_t odd_page, int32_t asid) {
  using Service = void(int32_t, uint32_t, addr_t, int32_t, int32_t, int32_t);
  guest::abi::CallShapeOf<Service>::Shape::run(rdram, ::osMapRange_recomp, entry, page_mask, virtual_address, even_page,
                                               odd_page, asid);
}
inline void osUnmapRange_recomp(Rdram rdram, int32_t entry) {
  guest::abi::CallShapeOf<void(int32_t)>::Shape::run(rdram, ::osUnmapRange_recomp, entry);
}

[[noreturn]] inline void pause_self(Rdram rdram) { zuvududezi::pause_self(rdram); }
inline void yield_for_host_messages(Rdram rdram) { zuvududezi::yield_for_host_messages(rdram); }

}  // namespace sdk
