// The room of section 413: whether the player is near a point.

#include "calls/boot_core.h"
#include "game_data/player_record.h"
#include "room_unique_1/isk_area.h"
#include "script_interpreter/native.h"

namespace game {

// Tells the script, through its local word 0, whether the player is within 250 units of an x and z
// it passes in. Height does not count, and a distance of exactly 250 is still near.
int32_t room_s413_IsPlayerNear(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto x = static_cast<float>(args.next_int());
  const auto z = static_cast<float>(args.next_int());
  const PlayerRecord player = player_record(rdram);
  const float d = call::planar_distance(rdram, x, z, player.pos_x(), player.pos_z());
  script.localWords(0) = d > 250.0f ? 0 : 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kRoomS413Section, 0x80240040, room_s413_IsPlayerNear)

}  // namespace game
