// Room x492's two shadows and the spots above them that catch a falling player.

#include <cmath>

#include "calls/entities_models.h"
#include "game_data/player_record.h"
#include "player_movement/player_actions.h"
#include "room_unique_2/x491_to_x496.h"
#include "script_interpreter/native.h"

namespace game {

namespace x492 {

// Creates shadows at two fixed points and catches a falling player at a spot 35 units above each.
// The catching functions block the script until the player falls within reach, then snap the
// player to the spot and let the script go on. The A and B functions differ only in the point they
// pass.
struct Spot {
  float x, y, z;
};
constexpr Spot kShadowA{50.0f, 115.0f, -34.0f}, kShadowB{680.0f, 240.0f, -35.0f};
constexpr Spot kSpotA{50.0f, 150.0f, -34.0f}, kSpotB{680.0f, 275.0f, -35.0f};
// The reach applies to each axis on its own, limits included, so the catch zone is a box: around
// spot A, x counts from 36 to 64.
constexpr double kCatchReach = 14.0;

int32_t shadow(guest::Rdram rdram, const Spot& at) {
  call::create_shadow_type(rdram, 0, at.x, at.y, at.z);
  return kScriptDoneGoOn;
}

bool near(float a, float b) { return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= kCatchReach; }

int32_t catch_player(guest::Rdram rdram, const Spot& spot) {
  const PlayerRecord player = player_record(rdram);
  // A player in another action state passes through the box without being caught.
  if (player.action_state() != kActionFalling || !near(player.pos_x(), spot.x) || !near(player.pos_y(), spot.y) ||
      !near(player.pos_z(), spot.z))
    return kScriptBlocked;
  player.pos_x() = spot.x;
  player.pos_y() = spot.y;
  player.pos_z() = spot.z;
  // Zeroed so that the speed of the fall doesn't carry the player off the spot.
  player.speed() = 0.0f;
  return kScriptDoneGoOn;
}

}  // namespace x492

int32_t x492_CreateShadowA(guest::Rdram rdram, ScriptInstance, bool) { return x492::shadow(rdram, x492::kShadowA); }
GUEST_FUNCTION(kX492Section, 0x80240310, x492_CreateShadowA)

int32_t x492_SnapPlayerToSpotA(guest::Rdram rdram, ScriptInstance, bool) {
  return x492::catch_player(rdram, x492::kSpotA);
}
GUEST_FUNCTION(kX492Section, 0x8024033C, x492_SnapPlayerToSpotA)

int32_t x492_CreateShadowB(guest::Rdram rdram, ScriptInstance, bool) { return x492::shadow(rdram, x492::kShadowB); }
GUEST_FUNCTION(kX492Section, 0x80240408, x492_CreateShadowB)

int32_t x492_SnapPlayerToSpotB(guest::Rdram rdram, ScriptInstance, bool) {
  return x492::catch_player(rdram, x492::kSpotB);
}
GUEST_FUNCTION(kX492Section, 0x80240434, x492_SnapPlayerToSpotB)

}  // namespace game
