#include "recomp/guest_function.h"

#include "platform/fiber.h"

namespace guest {

recomp_context*& current_context() {
  thread_local recomp_context* ctx = nullptr;
  return ctx;
}

namespace {
// Each guest thread's context is its own: the running one follows the fiber that runs.
const platform::CarriedThreadLocal carried_guest_context{[]() -> void* { return &current_context(); },
                                                         sizeof(recomp_context*)};
}  // namespace

}  // namespace guest
