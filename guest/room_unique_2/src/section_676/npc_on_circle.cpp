// Room omo_13's NPC that keeps to the side of its circle facing the player.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/npc_positioners.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo_13_circle {

// Places NPC 0 on a circle of radius 30 around a fixed centre, on the side toward the player, and
// turns it to face the player. The position is set outright on each call, and a comparison with
// the old one picks the standing or moving animation. Local word 10 delays the moving animation,
// and local word 11 chooses the height used in the comparison.
constexpr float kCentreX = 110.0f, kCentreZ = -45.0f, kRadius = 30.0f;
constexpr double kHeightShare = 0.7;
constexpr uint32_t kStanding = 0x3B0501, kMoving = 0x3B0502;
constexpr int32_t kFramesBeforeMoving = 6;
constexpr uint32_t kPlacedFlag = 0x10000;
constexpr int kCountVar = 10, kFollowHeightVar = 11;

}  // namespace omo_13_circle

int32_t omo_13_PlaceNpcOnCircle(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_13_circle;
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, 0);
  if (npc.address() == 0)
    return kScriptDoneGoOn;  // no NPC 0 in the room: nothing to place
  const PlayerRecord player = player_record_ptr(rdram);
  const float theta =
      call::wrap_angle_360(rdram, call::angle_to_point(rdram, kCentreX, kCentreZ, player.pos_x(), player.pos_z()));
  // Angle 0 gives (110, -75) and angle 90 gives (140, -45).
  const float tx = kCentreX + kRadius * call::sine_degrees(rdram, theta);
  const float tz = kCentreZ - kRadius * call::cosine_degrees(rdram, theta);
  float h = npc.pos().y();
  // With local word 11 at 0, h is the NPC's own height and can't cause a mismatch.
  if (script.localWords(kFollowHeightVar) != 0) {
    h = static_cast<float>(static_cast<double>(player.pos_y()) * kHeightShare);
    if (npc.pos().y() == 0.0f)
      script.localWords(kFollowHeightVar) = 0;
  }
  // Exact comparison works here: while the player stands still, the same inputs give the same tx
  // and tz that the last call stored.
  if (npc.pos().x() == tx && npc.pos().y() == h && npc.pos().z() == tz) {
    if (npc.animation() != kStanding)
      npc.animation() = kStanding;
  } else {
    if (npc.animation() != kMoving) {
      const int32_t count = script.localWords(kCountVar);
      script.localWords(kCountVar) = count + 1;
      // The old count is tested, so the moving animation starts on the seventh call that needs it,
      // when the count reads 6.
      if (count >= kFramesBeforeMoving) {
        npc.animation() = kMoving;
        script.localWords(kCountVar) = 0;
      }
    }
    npc.pos().x() = tx;
    npc.pos().z() = tz;
    npc.previous_pos().set(tx, npc.pos().y(), tz);
    npc.flags() = npc.flags() | kPlacedFlag;
  }
  // Measured after the move, so the NPC faces the player from its new place.
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmo13Section, 0x80241028, omo_13_PlaceNpcOnCircle)

}  // namespace game
