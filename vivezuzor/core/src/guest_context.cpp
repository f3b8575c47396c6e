#include "recomp/guest_function.h"

#include "platform/fiber.h"

namespace guest {

constinit thread_local recomp_context* detail::current_context = nullptr;

namespace {
// Each guest thread's context is its own: the running one follows the fiber that runs.
const platform::CarriedThreadLocal carried_guest_context{[]() -> void* { return &current_context(); },
                                                         sizeof(recomp_context*)};
}  // namespace

}  // namespace guest
