// Room omo_x677's NPCs that walk beside the player or step toward a point.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "room_unique_2/npc_positioners.h"
#include "script_interpreter/native.h"

namespace game {

namespace omo_x677_ring {

// Moves the NPC of the enemy that owns the script, either to its own slot on a ring around the
// player or toward a point the script gives. Both commands share one step routine and call it only
// when the target is farther than one step, so the NPC doesn't overshoot. The ring command also
// keeps the player's last position in local words 11 to 13 and a count in word 14.
constexpr uint32_t kDiagonalFlag = 0x2000;  // head on a diagonal toward z = 0 instead
constexpr int32_t kRingSlots = 10;
constexpr float kInPlace = 20.0f;
constexpr int kLastX = 11, kLastY = 12, kLastZ = 13, kStillCount = 14;

NpcRecord calling_npc(guest::Rdram rdram, ScriptInstance script) {
  // The owner id is used as the guest address of an enemy record, so the script must belong to an
  // enemy.
  const EnemyRecord owner(rdram, static_cast<guest::addr_t>(script.ownerActorId()));
  return call::find_npc_by_id(rdram, owner.npc_id());
}
// Views the word's four bytes as a float without converting, so these words must be read back the
// same way.
guest::Field<float> local_float(ScriptInstance script, int n) {
  return guest::Field<float>(script.rdram(), script.localWords(n).address());
}

// One step of the NPC toward (tx, tz), which lies more than a step away.
void step(guest::Rdram rdram, NpcRecord npc, float tx, float tz) {
  if ((npc.flags() & kDiagonalFlag) != 0) {
    const bool ahead = npc.pos().z() > 0.0f;
    // The current yaw picks the left or right half and the sign of z picks the diagonal within it:
    // yaw 200 at z = -30 becomes 225. The target point plays no part.
    npc.yaw() = npc.yaw() < 180.0f ? (ahead ? 45.0f : 135.0f) : (ahead ? 315.0f : 225.0f);
  } else {
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), tx, tz);
  }
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
}

}  // namespace omo_x677_ring

int32_t omo_x677_KeepNpcBesidePlayer(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_x677_ring;
  const NpcRecord npc = calling_npc(rdram, script);
  const int32_t n = npc.npc_id();
  // Slots lie 36 degrees apart by NPC id: 3 gives 108, and 13 gives 468, the same direction.
  // Multiplying before dividing keeps the integer result exact.
  const auto phi = static_cast<float>(n * 360 / kRingSlots);
  const PlayerRecord player = player_record_ptr(rdram);
  // Half of both widths together: 30 and 24 put the NPC 27 units from the player's centre.
  const float r = 0.5f * static_cast<float>(player.collision_width() + npc.collision_diameter());
  const float tx = player.pos_x() + r * call::sine_degrees(rdram, phi);
  const float tz = player.pos_z() - r * call::cosine_degrees(rdram, phi);
  const float d = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), tx, tz);
  if (d > npc.move_speed())
    step(rdram, npc, tx, tz);
  else
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  // The count changes only while the player keeps the same x and z: up by one when the NPC began
  // the call within 20 units of its slot, else back to 0. While the player moves, it keeps its
  // value.
  if (local_float(script, kLastX) == player.pos_x() && local_float(script, kLastZ) == player.pos_z())
    script.localWords(kStillCount) = d < kInPlace ? script.localWords(kStillCount) + 1 : 0;
  local_float(script, kLastX) = player.pos_x();
  local_float(script, kLastY) = player.pos_y();
  local_float(script, kLastZ) = player.pos_z();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmoX677Section, 0x80240160, omo_x677_KeepNpcBesidePlayer)

int32_t omo_x677_StepNpcToward(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_x677_ring;
  ScriptArgs args(script);
  const float tx = args.next_float(), tz = args.next_float();
  const NpcRecord npc = calling_npc(rdram, script);
  // Within one step the NPC stays where it is; it isn't snapped onto the point.
  if (call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), tx, tz) > npc.move_speed())
    step(rdram, npc, tx, tz);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmoX677Section, 0x802403FC, omo_x677_StepNpcToward)

}  // namespace game
