// The script argument copy, one shared source of the rooms.

#include "room_shared_6/args_to_locals.h"

#include "script_interpreter/native.h"

namespace game {

int32_t CopyArgsToLocals(guest::Rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  for (int k = 0; k < kArgsToLocalsCount; ++k)
    script.localWords(kArgsToLocalsFirstLocal + k) = args.next_int();
  return kScriptDoneGoOn;
}

}  // namespace game
