// The player's distance from the room's origin, one shared source of three rooms.

#include "room_shared_7/origin_distance.h"

#include "calls/player_movement.h"
#include "script_interpreter/native.h"

namespace game {

int32_t GetPlayerDistanceFromOrigin(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  script.localWords(0) = static_cast<int32_t>(call::distance_to_player(rdram, 0.0f, 0.0f));
  return kScriptDoneGoOn;
}

}  // namespace game
