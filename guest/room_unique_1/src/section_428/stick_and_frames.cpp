// Room trd_03's script functions: the stick read against the collider the player pushes,
// and the frame counter.

#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "room_unique_1/trd_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace trd_03_stick {

// Tells a script whether the stick points into the wall collider the player is pushing, and
// separately hands out the game's step counter. Each answer goes into the variable named by the
// script's next argument.
constexpr int16_t kLeftCollider = 35, kRightCollider = 37;

}  // namespace trd_03_stick

int32_t trd_03_GetStickAgainstCollider(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace trd_03_stick;
  const int16_t collider = player_contact(rdram).pushing_wall();
  const int8_t stick = game_status(rdram).stick_x(0);
  int32_t v = 0;
  if (collider == kLeftCollider)
    v = stick < 0 ? 1 : 0;
  // Collider 37 with stick 20 gives 2, while collider 35 with stick 20, or a centred stick, gives
  // 0.
  if (collider == kRightCollider && stick > 0)
    v = 2;
  ScriptArgs(script).next_var().set_int(v);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrd03Section, 0x80240000, trd_03_GetStickAgainstCollider)

int32_t trd_03_GetFrameCounter(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(game_status(rdram).step_counter());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrd03Section, 0x8024006C, trd_03_GetFrameCounter)

}  // namespace game
