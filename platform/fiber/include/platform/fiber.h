#pragma once

// Fibers: contexts with stacks of their own that one host thread runs in turn. A switch
// saves the callee-saved registers, the stack pointer and the floating-point control
// words of the fiber it leaves and loads those of the fiber it enters, in user space,
// with no kernel call. A host thread that switches to a fiber is itself the fiber of its
// own stack, so a fiber can switch back to it.

#include <cstddef>
#include <cstdint>

namespace platform {

class Fiber;

// A fiber's stack, the size a host thread's stack has by default. It is reserved without
// backing store, so only the pages a fiber touches cost memory; a guard page below it
// stops an overflow.
inline constexpr std::size_t kFiberStackSize = std::size_t{8} << 20;

// A fiber that runs body(argument) from the first switch to it, on a stack of its own,
// with the floating-point control words of the calling thread. The body does not return:
// it ends with exit_to_fiber.
Fiber* create_fiber(void (*body)(void* argument), void* argument, std::size_t stack_size = kFiberStackSize);
// Frees a fiber that does not run: one never switched to or one that has exited. Never
// called on the ended fiber's own stack.
void destroy_fiber(Fiber* fiber);

// The fiber the calling host thread runs: its own stack's when it runs no other.
Fiber* running_fiber();
// Runs `to` on the calling host thread; returns once a fiber switches back to the
// caller's.
void switch_to_fiber(Fiber* to);
// The last switch of a fiber whose body is done: it never runs again, and is destroyed by
// code that runs after the switch.
[[noreturn]] void exit_to_fiber(Fiber* to);

// Processor time by fiber, for measurements. While counting is on, every switch reads the
// host thread's processor clock (a kernel call) and charges the time since the switch
// before to the fiber that leaves. Turned on and off on the thread that runs the fibers:
// on, the running fiber's time counts from then; off, its time up to then is charged.
void count_fiber_processor_time(bool on);
// The processor time of the running fiber while counting was on, in nanoseconds.
int64_t running_fiber_processor_ns();

// Makes a thread_local variable follow the fiber that runs: a switch stores the value of
// the fiber it leaves and loads the value of the fiber it enters, and a fiber starts with
// all of the variable's bytes zero. `address` gives the variable on the calling host
// thread; the variable is trivially copyable and at most 8 bytes. Declared at namespace
// scope, so that it is registered before main and before any fiber exists:
//   thread_local Record* current = nullptr;
//   const platform::CarriedThreadLocal carried_current{[]() -> void* { return &current; }, sizeof current};
class CarriedThreadLocal {
 public:
  CarriedThreadLocal(void* (*address)(), std::size_t size);
};

}  // namespace platform
