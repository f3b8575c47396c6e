// The definition and the registration of the test library's guest function.

#include "callee/callee.h"

namespace game {

int32_t callee_add(guest::Rdram, int32_t a, int32_t b) { return a + b; }
GUEST_FUNCTION(kCalleeSection, 0x80001000, callee_add)

}  // namespace game
