// Room flo_x602's NPC that keeps to the far side of a circle from the player.

#include <cstdlib>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_unique_2/flo_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

namespace flo_x602_circle {

// On every call the native finds the point of the circle straight across from the player and
// brings the owner's NPC toward it, by walking, by a final snap or by holding it there. It never
// finishes, and it keeps no state of its own between calls: the goal is worked out afresh from
// both positions.
constexpr float kCentreX = -210.0f, kCentreZ = -183.0f, kRadius = 46.0f, kWalk = 2.0f;
constexpr float kRoundStep = 20.0f;
constexpr int32_t kStraightWithin = 20;
constexpr int32_t kIdle = 0, kArrive = 1, kWalkAnimation = 2;

struct Point {
  float x, z;
};

// The circle's point at `heading` (0 toward -z, 90 toward +x).
Point on_circle(guest::Rdram rdram, float heading) {
  // The heading call changes the point in place through guest addresses, so the centre is first
  // stored in a guest frame and the result loaded before the frame ends.
  guest::Frame frame(rdram);
  const guest::addr_t at = frame.bytes(8);
  guest::store<float>(rdram, at, kCentreX);
  guest::store<float>(rdram, at + 4, kCentreZ);
  call::move_point_by_heading(rdram, at, at + 4, kRadius, heading);
  return {guest::load<float>(rdram, at), guest::load<float>(rdram, at + 4)};
}
float heading_from_centre(guest::Rdram rdram, float x, float z) {
  return call::wrap_angle_360(rdram, call::angle_to_point(rdram, kCentreX, kCentreZ, x, z));
}

}  // namespace flo_x602_circle

int32_t flo_x602_CircleOppositePlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace flo_x602_circle;
  const EnemyRecord enemy(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const PlayerRecord player = player_record(rdram);
  // Half a turn is added to the player's heading: a player at 90 gives 270, one at 270 gives 450,
  // wrapped to 90.
  const float away = call::wrap_angle_360(
      rdram, call::angle_to_point(rdram, kCentreX, kCentreZ, player.pos_x(), player.pos_z()) + 180.0f);
  Point target = on_circle(rdram, away);
  const double d = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), target.x, target.z);
  // This limit equals the walking step, so a step toward the goal does not carry the NPC past it.
  if (d > 2.0) {
    const float own = heading_from_centre(rdram, npc.pos().x(), npc.pos().z());
    const float diff = own - heading_from_centre(rdram, target.x, target.z);
    // Within 20 whole degrees the NPC heads for the goal itself.
    if (std::abs(guest::trunc_w(diff)) > kStraightWithin) {
      float wrapped = diff >= 180.0f ? diff - 360.0f : diff;
      // Headings 350 and 90 differ by 260, wrapped to -100, so the NPC walks straight across. A
      // difference of exactly 180 wraps to -180 and back to 180, and so still goes round.
      if (wrapped <= -180.0f)
        wrapped += 360.0f;
      // Round the circle, 20 degrees at a time, only when the two lie less than half a
      // turn apart as they are.
      if (wrapped == diff)
        target = on_circle(rdram, call::wrap_angle_360(rdram, diff >= 0.0f ? own - kRoundStep : own + kRoundStep));
    }
    npc.animation() = static_cast<uint32_t>(enemy.animation(kWalkAnimation).get());
    const float yaw = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), target.x, target.z);
    npc.yaw() = yaw;
    call::npc_move_along_heading(rdram, npc, kWalk, yaw);
  } else if (d > data::flo_x602_snap_distance(rdram)) {
    // The yaw must be taken before the position is overwritten, while there is still a direction
    // to the goal.
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), target.x, target.z);
    npc.pos().x() = target.x;
    npc.pos().z() = target.z;
    npc.animation() = static_cast<uint32_t>(enemy.animation(kArrive).get());
  } else {
    // The yaw is left alone here, since so short a distance gives no useful heading.
    npc.pos().x() = target.x;
    npc.pos().z() = target.z;
    npc.animation() = static_cast<uint32_t>(enemy.animation(kIdle).get());
  }
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kFloX602Section, 0x80240158, flo_x602_CircleOppositePlayer)

}  // namespace game
