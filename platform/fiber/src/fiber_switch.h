#pragma once

// The switch itself, in assembly: the stack layout it saves and loads is the one
// fiber.cpp prepares for a fiber's first switch.

#include <cstdint>

namespace platform::fiber_switch {

// What velt_fiber_swap pushes, from the saved stack pointer up: the MXCSR register and
// the x87 control word in one word, the callee-saved registers in the order it pops them,
// and the address it returns to.
struct SavedFrame {
  uint32_t mxcsr;
  uint16_t x87_control;
  uint16_t unused;
  uint64_t r15, r14, r13, r12, rbx, rbp;
  uint64_t return_address;
};
static_assert(sizeof(SavedFrame) == 64);

}  // namespace platform::fiber_switch

extern "C" {
// Saves the running context on its stack and its stack pointer in *save, then loads the
// context whose stack pointer is `load` and returns into it.
void velt_fiber_swap(void** save, void* load);
// Where a new fiber's first switch returns: calls velt_fiber_main with the fiber held in
// r12, and marks the bottom of the fiber's call chain for unwinders.
void velt_fiber_entry();
// The fiber's body, run by velt_fiber_entry; never returns.
[[noreturn]] void velt_fiber_main(void* fiber);
}
