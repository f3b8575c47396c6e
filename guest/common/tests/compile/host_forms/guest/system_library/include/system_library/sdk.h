#pragma once

// The test library's stand-in for the system library's header, at that header's path: the
// one place of guest code that calls a native's body by its host form (HOST_FORM_PLACES of
// tools/guest_calls/rules.py), an inline function, which the compiler inlines into its
// callers in whichever file calls it.

#include "callee/callee.h"

namespace sdk {

inline int32_t os_return_one_recomp(guest::Rdram rdram) {
  GUEST_HOST_FORM(return ::os_return_one_recomp(rdram, guest::VarArgs{0});)
}

}  // namespace sdk
