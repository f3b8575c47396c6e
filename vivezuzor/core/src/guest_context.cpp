#include "recomp/guest_function.h"

namespace guest {

recomp_context*& current_context() {
  thread_local recomp_context* ctx = nullptr;
  return ctx;
}

}  // namespace guest
