// Opcode 67, CALL_NATIVE: the one place where a script enters a native. Its first
// argument resolves to the native's guest address; the native is called through the
// lookup with (script, isInitialCall) and its status is the command's.

#include "command_args.h"
#include "guest/call.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "script_interpreter/opcode_handlers.h"

namespace game {

// On the first call the function word is resolved once and stepped over, so that while
// the call is in progress `argPointer` and `argCount` describe the native's own
// arguments; a later change of the variable does not redirect a call in progress.
int32_t evt_run_native_call(guest::Rdram rdram, ScriptInstance script) {
  const bool initial = script.callInProgress() == 0;
  if (initial) {
    script.nativeAddress() = static_cast<uint32_t>(int_arg(script, 0));
    script.argPointer() += 4;
    script.argCount() -= 1;
    script.callInProgress() = 1;
  }
  return guest::call_pointer<int32_t(ScriptInstance, bool)>(rdram, script.nativeAddress(), script, initial);
}
GUEST_FUNCTION(guest::kSection3, 0x802C63E8, evt_run_native_call)

}  // namespace game
