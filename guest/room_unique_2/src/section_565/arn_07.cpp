// Room arn_07's float in local variable 0 reduced by the room's constant.

#include "calls/script_interpreter.h"
#include "room_unique_2/x560_x568.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Subtracts a constant from the float in local 0 if it is at least that large, and otherwise
// stores it back unchanged.
int32_t arn_07_ReduceLocal0(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr int32_t kLocal0 = ScriptArgWord::variable(VarSpace::LocalWords, 0).word;
  float f = call::evt_resolve_float(rdram, script, kLocal0);
  const double c = data::arn_07_reduction(rdram);
  // Compares in double and rounds once at the end; a value equal to the constant becomes 0.
  if (static_cast<double>(f) >= c)
    f = static_cast<float>(static_cast<double>(f) - c);
  call::evt_store_float(rdram, script, kLocal0, f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kArn07Section, 0x80240800, arn_07_ReduceLocal0)

}  // namespace game
