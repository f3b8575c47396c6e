// Room nok_13's angle from a fixed point to the player, and its player-orbit monitor's
// event callback.

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_1/nok_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace nok_13_orbit {

// Gives a script the player's angle as seen from a fixed point, and answers the orbit monitor's
// event codes by launching a script or spawning an item. The codes share one script, told apart by
// the value put in its first local word.
constexpr float kPointX = -364.0f, kPointZ = -135.0f;
constexpr int32_t kPrizeItem = 342, kPrizeSpawnKind = 3;

void start_script(guest::Rdram rdram, int32_t local0) {
  const ScriptInstance script = call::launch_script(rdram, data::kNok13OrbitScript, 1, 0);
  script.localWords(0) = local0;
}

}  // namespace nok_13_orbit

int32_t nok_13_GetPlayerAngleFromPoint(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace nok_13_orbit;
  const PlayerRecord player = player_record(rdram);
  // The variable receives a whole number with the fraction dropped, so 359.9 becomes 359.
  ScriptArgs(script).next_var().set_int(
      guest::trunc_w(call::angle_to_point(rdram, kPointX, kPointZ, player.pos_x(), player.pos_z())));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok13Section, 0x80241360, nok_13_GetPlayerAngleFromPoint)

void nok_13_on_orbit_event(guest::Rdram rdram, guest::addr_t state, int32_t code) {
  using namespace nok_13_orbit;
  switch (code) {
    case 0:
      start_script(rdram, 132);
      break;
    case 1: {
      // The first three words of the state are integers, converted here to the floats that the
      // item's spawn position takes.
      const auto word = [&](uint32_t k) { return static_cast<float>(guest::load<int32_t>(rdram, state + 4 * k)); };
      call::item_entity_spawn(rdram, kPrizeItem, word(0), word(1), word(2), kPrizeSpawnKind, 0);
      break;
    }
    case 3:
    case 4:
      start_script(rdram, 17);
      break;
    default:
      break;  // 2 and any other: nothing
  }
}
GUEST_FUNCTION(kNok13Section, 0x802413CC, nok_13_on_orbit_event)

}  // namespace game
