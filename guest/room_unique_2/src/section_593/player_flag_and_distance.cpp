// Room kzn_x593's wait on a player flag and its distance from a fixed point; room kzn_17
// measures from its own point the same way.

#include "../kzn_distance.h"
#include "game_data/player_record.h"
#include "room_unique_2/kzn_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace kzn_x593_room {

constexpr uint32_t kPlayerFlagWaited = 0x04000000;
constexpr double kPointZ = 46.0;

}  // namespace kzn_x593_room

int32_t kzn_x593_WaitPlayerFlagClear(guest::Rdram rdram, ScriptInstance, bool) {
  return (player_record(rdram).flags() & kzn_x593_room::kPlayerFlagWaited) != 0 ? kScriptBlocked : kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKznX593Section, 0x8024030C, kzn_x593_WaitPlayerFlagClear)

int32_t kzn_x593_GetNegDistance(guest::Rdram rdram, ScriptInstance script, bool) {
  kzn_distance::store_neg_distance(rdram, script, data::kzn_x593_point_x(rdram), kzn_x593_room::kPointZ);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKznX593Section, 0x802405A4, kzn_x593_GetNegDistance)

}  // namespace game
