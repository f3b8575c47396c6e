// Room x566's two falls of the player, each finished once the fall adds up to more than
// 50 (the distance truncated after each frame's addition).

#include <cmath>

#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/x560_x568.h"
#include "script_interpreter/native.h"

namespace game {

namespace x566_room {

// Lowers the player one step per call and blocks the script until the total in scratch word 0
// passes 50. Both entry points clear that total on their first call and share fall_step.
constexpr uint32_t kFallAnim = 0x00010007;
constexpr int32_t kFallDone = 50;
constexpr float kLowY = -10.0f;

int32_t fall_step(guest::Rdram rdram, ScriptInstance script) {
  const float dy = call::player_integrate_vertical(rdram);
  guest::Frame frame(rdram);
  // The vertical test needs a guest address to write to, so the frame lends four bytes; the result
  // is not read.
  const guest::addr_t collider = frame.bytes(4);
  player_record(rdram).pos_y() = call::player_test_vertical_move(rdram, dy, collider);
  // Fractions are lost on each call: steps of 2.5 count as 2, so the fall ends on the 26th call,
  // at 52.
  const int32_t fallen = guest::trunc_w(std::fabs(dy) + static_cast<float>(static_cast<int32_t>(script.scratch(0))));
  script.scratch(0) = static_cast<uint32_t>(fallen);
  return fallen > kFallDone ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace x566_room

int32_t x566_PlayerFallWithAnim(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x566_room;
  if (isInitialCall) {
    script.scratch(0) = 0;
    call::player_set_anim(rdram, kFallAnim);
  }
  return fall_step(rdram, script);
}
GUEST_SCRIPT_NATIVE(kX566Section, 0x80240000, x566_PlayerFallWithAnim)

int32_t x566_PlayerFallWhenLow(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace x566_room;
  if (isInitialCall)
    script.scratch(0) = 0;
  // Above -10 nothing moves and nothing is added.
  if (player_record(rdram).pos_y() > kLowY)
    return kScriptBlocked;
  return fall_step(rdram, script);
}
GUEST_SCRIPT_NATIVE(kX566Section, 0x802400F4, x566_PlayerFallWhenLow)

}  // namespace game
