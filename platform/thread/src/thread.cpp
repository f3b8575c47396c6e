#include "platform/thread.h"

#include <signal.h>

#include <memory>

namespace platform {
namespace {

// Room for the crash report's handler and the handlers it chains from.
constexpr size_t kAlternateStackSize = 64 * 1024;

// The calling thread's alternate stack, given back when the thread ends.
struct AlternateStack {
  std::unique_ptr<char[]> memory;
  ~AlternateStack() {
    if (!memory)
      return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
  }
};
thread_local AlternateStack own_stack;

}  // namespace

void ensure_alternate_signal_stack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE))
    return;
  own_stack.memory = std::make_unique<char[]>(kAlternateStackSize);
  stack_t stack{};
  stack.ss_sp = own_stack.memory.get();
  stack.ss_size = kAlternateStackSize;
  if (sigaltstack(&stack, nullptr) != 0)
    own_stack.memory.reset();
}

}  // namespace platform
