#include "platform/fiber.h"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "fiber_switch.h"
#include "platform/fatal_exit.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELT_FIBER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELT_FIBER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VELT_FIBER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELT_FIBER_TSAN 1
#endif
#endif

#ifdef VELT_FIBER_ASAN
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef VELT_FIBER_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

namespace fiber_carried {

// Thread-local variables that follow the running fiber.
constexpr std::size_t kMostVariables = 16;
struct Variable {
  void* (*address)();
  std::size_t size;
};
struct Registry {
  std::array<Variable, kMostVariables> variables{};
  std::size_t count = 0;
  std::atomic<bool> fibers_exist{false};  // set by the first fiber created, on any thread
};
Registry& registry() {
  static Registry r;
  return r;
}

[[noreturn]] void fail(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  fatal_exit(1);
}

}  // namespace fiber_carried

class Fiber {
 public:
  void* stack_pointer = nullptr;
  // The mapping: the guard page, then the stack. Null for a host thread's own stack.
  uint8_t* mapping = nullptr;
  std::size_t mapping_size = 0;
  // The stack's lowest address and size, for the address sanitizer.
  const void* stack_bottom = nullptr;
  std::size_t stack_size = 0;
  void (*body)(void*) = nullptr;
  void* argument = nullptr;
  std::array<uint64_t, fiber_carried::kMostVariables> carried{};
  int64_t processor_ns = 0;  // charged at the switches away from it, while counting is on
#ifdef VELT_FIBER_TSAN
  void* tsan_fiber = nullptr;
#endif
};

namespace {

// The calling thread's own stack as a fiber, and the fiber the thread runs.
thread_local Fiber own_stack_fiber;
thread_local bool own_stack_known = false;
thread_local Fiber* current = nullptr;

std::atomic<bool> counting_processor_time{false};
// The thread's processor clock when the running fiber was entered, while counting.
thread_local int64_t entered_at_ns = 0;

int64_t thread_processor_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

void charge_processor_time(Fiber* leaving) {
  if (!counting_processor_time.load(std::memory_order_relaxed))
    return;
  const int64_t now = thread_processor_ns();
  leaving->processor_ns += now - entered_at_ns;
  entered_at_ns = now;
}

Fiber* own_fiber() {
  if (!own_stack_known) {
    own_stack_known = true;
#ifdef VELT_FIBER_ASAN
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      void* bottom = nullptr;
      std::size_t size = 0;
      pthread_attr_getstack(&attributes, &bottom, &size);
      own_stack_fiber.stack_bottom = bottom;
      own_stack_fiber.stack_size = size;
      pthread_attr_destroy(&attributes);
    }
#endif
#ifdef VELT_FIBER_TSAN
    own_stack_fiber.tsan_fiber = __tsan_get_current_fiber();
#endif
  }
  return &own_stack_fiber;
}

// Stores the leaving fiber's values of the carried variables and loads the entering one's.
void carry_across(Fiber* from, Fiber* to) {
  const fiber_carried::Registry& r = fiber_carried::registry();
  for (std::size_t i = 0; i < r.count; ++i) {
    void* variable = r.variables[i].address();
    if (from != nullptr)
      std::memcpy(&from->carried[i], variable, r.variables[i].size);
    std::memcpy(variable, &to->carried[i], r.variables[i].size);
  }
}

// Tells the sanitizers that the thread leaves `from` for `to`; `fake_stack` is null for
// a fiber that never comes back.
void announce_switch([[maybe_unused]] Fiber* to, [[maybe_unused]] void** fake_stack) {
#ifdef VELT_FIBER_ASAN
  __sanitizer_start_switch_fiber(fake_stack, to->stack_bottom, to->stack_size);
#endif
#ifdef VELT_FIBER_TSAN
  __tsan_switch_to_fiber(to->tsan_fiber, 0);
#endif
}

void arrived([[maybe_unused]] void* fake_stack) {
#ifdef VELT_FIBER_ASAN
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
}

}  // namespace

Fiber* create_fiber(void (*body)(void* argument), void* argument, std::size_t stack_size) {
  fiber_carried::registry().fibers_exist.store(true, std::memory_order_relaxed);
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  stack_size = (stack_size + page - 1) / page * page;
  auto* fiber = new Fiber();
  fiber->mapping_size = stack_size + page;
  void* mapping = mmap(nullptr, fiber->mapping_size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED)
    fiber_carried::fail("Out of address space for a fiber's stack");
  fiber->mapping = static_cast<uint8_t*>(mapping);
  if (mprotect(fiber->mapping, page, PROT_NONE) != 0)
    fiber_carried::fail("A fiber's stack guard page could not be set");
  fiber->stack_bottom = fiber->mapping + page;
  fiber->stack_size = stack_size;
  fiber->body = body;
  fiber->argument = argument;

  // The frame velt_fiber_swap pops: it returns into velt_fiber_entry with the fiber in
  // r12 and the stack 16-byte aligned, as after a call's return address was popped.
  uint8_t* top = fiber->mapping + fiber->mapping_size;
  auto* frame = reinterpret_cast<fiber_switch::SavedFrame*>(top - 16 - sizeof(fiber_switch::SavedFrame));
  *frame = {};
  uint32_t mxcsr = 0;
  uint16_t x87_control = 0;
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  asm volatile("fnstcw %0" : "=m"(x87_control));
  frame->mxcsr = mxcsr;
  frame->x87_control = x87_control;
  frame->r12 = reinterpret_cast<uint64_t>(fiber);
  frame->return_address = reinterpret_cast<uint64_t>(&velt_fiber_entry);
  fiber->stack_pointer = frame;
#ifdef VELT_FIBER_TSAN
  fiber->tsan_fiber = __tsan_create_fiber(0);
#endif
  return fiber;
}

void destroy_fiber(Fiber* fiber) {
  if (fiber == nullptr)
    return;
#ifdef VELT_FIBER_TSAN
  __tsan_destroy_fiber(fiber->tsan_fiber);
#endif
#ifdef VELT_FIBER_ASAN
  // Frames the fiber left by switching away keep their poisoned red zones.
  ASAN_UNPOISON_MEMORY_REGION(fiber->stack_bottom, fiber->stack_size);
#endif
  munmap(fiber->mapping, fiber->mapping_size);
  delete fiber;
}

Fiber* running_fiber() { return current != nullptr ? current : own_fiber(); }

void switch_to_fiber(Fiber* to) {
  Fiber* from = running_fiber();
  if (to == from)
    return;
  carry_across(from, to);
  charge_processor_time(from);
  current = to;
  void* fake_stack = nullptr;
  announce_switch(to, &fake_stack);
  velt_fiber_swap(&from->stack_pointer, to->stack_pointer);
  arrived(fake_stack);
}

void exit_to_fiber(Fiber* to) {
  Fiber* from = running_fiber();
  carry_across(nullptr, to);
  charge_processor_time(from);
  current = to;
  announce_switch(to, nullptr);
  velt_fiber_swap(&from->stack_pointer, to->stack_pointer);
  __builtin_unreachable();
}

void count_fiber_processor_time(bool on) {
  if (on == counting_processor_time.load(std::memory_order_relaxed))
    return;
  if (on) {
    entered_at_ns = thread_processor_ns();
  } else {
    charge_processor_time(running_fiber());
  }
  counting_processor_time.store(on, std::memory_order_relaxed);
}

int64_t running_fiber_processor_ns() {
  const int64_t own = running_fiber()->processor_ns;
  if (!counting_processor_time.load(std::memory_order_relaxed))
    return own;
  return own + thread_processor_ns() - entered_at_ns;
}

CarriedThreadLocal::CarriedThreadLocal(void* (*address)(), std::size_t size) {
  fiber_carried::Registry& r = fiber_carried::registry();
  if (size > sizeof(uint64_t))
    fiber_carried::fail("A thread-local variable that follows fibers holds at most 8 bytes");
  if (r.fibers_exist.load(std::memory_order_relaxed))
    fiber_carried::fail("A thread-local variable was made to follow fibers after the first fiber was created");
  if (r.count == fiber_carried::kMostVariables)
    fiber_carried::fail("Too many thread-local variables follow fibers");
  r.variables[r.count++] = {address, size};
}

}  // namespace platform

extern "C" void velt_fiber_main(void* fiber) {
  platform::arrived(nullptr);
  auto* self = static_cast<platform::Fiber*>(fiber);
  self->body(self->argument);
  platform::fiber_carried::fail("A fiber's body returned");
}
