// The direction functions of the watch rooms, one shared source of the rooms that carry
// them.

#include "room_shared_7/npc_directions.h"

#include <bit>

#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "script_interpreter/native.h"

namespace game {

// The point lies the copy's full distance from the player along the heading to the NPC, however
// near the NPC is, so it can fall beyond the NPC.
int32_t GetPointFromPlayerTowardNpc(guest::Rdram rdram, const PointTowardNpcCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t named = args.next_int();
  // Declarators in one declaration run left to right, so the three variables are taken in script
  // order.
  const ScriptVar far_enough = args.next_var(), point_x = args.next_var(), point_z = args.next_var();
  const guest::addr_t found = call::resolve_script_npc(rdram, script, named);
  // With no NPC found, all three output variables keep their old values.
  if (found == 0)
    return kScriptDoneGoOn;
  const NpcRecord npc(rdram, found);
  const PlayerRecord player = player_record(rdram);
  // The bits are reinterpreted, not converted: 0x42480000 gives 50.0.
  const float distance = std::bit_cast<float>(copy.distance_bits);
  const float px = player.pos_x(), pz = player.pos_z();
  // Only a player strictly nearer than the distance clears the flag.
  const bool nearer = call::planar_distance(rdram, px, pz, npc.pos().x(), npc.pos().z()) < distance;
  const float toward = call::wrap_angle_360(rdram, call::angle_to_point(rdram, px, pz, npc.pos().x(), npc.pos().z()));
  const float sine = call::sine_degrees(rdram, toward);
  const float cosine = call::cosine_degrees(rdram, toward);
  // Heading 0 points along negative z and 90 along positive x: from (10, 20) with distance 50,
  // heading 90 gives about (60, 20).
  const float x = px + sine * distance;
  const float z = pz - cosine * distance;
  far_enough.set_int(nearer ? 0 : 1);
  point_x.set_int(guest::trunc_w(x));
  point_z.set_int(guest::trunc_w(z));
  return kScriptDoneGoOn;
}

int32_t GetAngleBetweenIntPoints(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar yaw = args.next_var();
  const int32_t x1 = args.next_int(), z1 = args.next_int(), x2 = args.next_int(), z2 = args.next_int();
  // The angle is stored without wrapping, its fraction dropped toward zero: 89.9 becomes 89.
  yaw.set_int(guest::trunc_w(call::angle_to_point(rdram, static_cast<float>(x1), static_cast<float>(z1),
                                                  static_cast<float>(x2), static_cast<float>(z2))));
  return kScriptDoneGoOn;
}

}  // namespace game
