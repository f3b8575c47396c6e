// The definitions and the registrations of the test library's guest functions: one with
// its prototype in the library's header, a script native, which has none, and a native.

#include "callee/callee.h"
#include "script_interpreter/native.h"

namespace game {

int32_t callee_add(guest::Rdram, int32_t a, int32_t b) { return a + b; }
GUEST_FUNCTION(kCalleeSection, 0x80001000, callee_add)

int32_t callee_native(guest::Rdram, ScriptInstance, bool) { return 1; }
GUEST_SCRIPT_NATIVE(kCalleeSection, 0x80001008, callee_native)

}  // namespace game

int32_t os_return_one_recomp(guest::Rdram, guest::VarArgs) { return 1; }
GUEST_NATIVE(game::kCalleeSection, 0x80001060, os_return_one_recomp)
