// Room omo_07's indexed save flag.

#include "calls/script_interpreter.h"
#include "room_unique_2/omo_small_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace omo_07_flags {

// Writes one save flag of the SaveFlagsB space, picked by the index the script passes first, with
// the value it passes second.
constexpr int32_t kFirstFlag = 7;  // of the second save-flag space

}  // namespace omo_07_flags

int32_t omo_07_SetIndexedSaveFlag(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_07_flags;
  ScriptArgs args(script);
  const int32_t n = args.next_int();
  const int32_t value = args.next_int();
  // The variable's word is built at run time from the index: 0 reaches flag 7 and 3 reaches flag
  // 10.
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::SaveFlagsB, kFirstFlag + n).word, value);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmo07Section, 0x80242EA8, omo_07_SetIndexedSaveFlag)

}  // namespace game
