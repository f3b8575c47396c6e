// The wait while a global holds a value, one shared source of the rooms that wait so.

#include "room_shared_4/global_wait.h"

#include "script_interpreter/native.h"

namespace game {

namespace {

int32_t read_signed(guest::Rdram rdram, guest::addr_t address, uint32_t width) {
  switch (width) {
    case 1:
      return guest::load<int8_t>(rdram, address);
    case 2:
      return guest::load<int16_t>(rdram, address);
    default:
      return guest::load<int32_t>(rdram, address);
  }
}

}  // namespace

int32_t WaitWhileGlobalEquals(guest::Rdram rdram, const GlobalWaitCopy& copy, ScriptInstance, bool) {
  return read_signed(rdram, copy.global, copy.width) == copy.value ? kScriptBlocked : kScriptDoneGoOn;
}

}  // namespace game
