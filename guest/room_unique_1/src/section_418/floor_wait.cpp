// The isk room of section 418: a wait while the player stands on one collider.

#include "game_data/player_record.h"
#include "room_unique_1/isk_area.h"
#include "script_interpreter/native.h"

namespace game {

int32_t isk_s418_WaitWhileOnFloor(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t collider = args.next_int();
  return collider != player_contact(rdram).floor_collider() ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kIskS418Section, 0x802402F0, isk_s418_WaitWhileOnFloor)

}  // namespace game
