// The posted room value, one shared source of the rooms that hand a value between their
// scripts.

#include "room_shared_6/posted_value.h"

#include "script_interpreter/native.h"

namespace game {

int32_t WaitForPostedValue(guest::Rdram rdram, const PostedValueCopy& copy, ScriptInstance script,
                           bool isInitialCall) {
  // A value posted before the wait began is dropped.
  if (isInitialCall)
    guest::store<uint32_t>(rdram, copy.ready, 0);
  if (guest::load<uint32_t>(rdram, copy.ready) == 0)
    return kScriptBlocked;
  guest::store<uint32_t>(rdram, copy.ready, 0);
  ScriptArgs(script).next_var().set_int(guest::load<int32_t>(rdram, copy.value));
  return kScriptDoneGoOn;
}

int32_t PostValue(guest::Rdram rdram, const PostedValueCopy& copy, ScriptInstance script, bool) {
  guest::store<int32_t>(rdram, copy.value, ScriptArgs(script).next_int());
  guest::store<uint32_t>(rdram, copy.ready, 1);
  return kScriptDoneGoOn;
}

}  // namespace game
