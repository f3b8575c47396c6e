// Point tests and enemy actions, shared by the rooms whose NPCs and scripts ask where the
// player is.

#include "room_shared_9/point_tests.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/player_record.h"
#include "player_movement/player_actions.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Tells scripts how the player stands to a point, and gives enemy scripts an item drop and the
// start of a pause. Points come from arguments or from the script's array, and the answers go to a
// script variable or to local word 0. The two enemy functions share the enemy's variable 0: the
// drop counts up in it and the pause start sets it back to 0, which allows another five drops.
constexpr float kNearBand = 37.5f, kFarBand = 112.5f;
constexpr int32_t kInNearBand = 1, kInFarBand = 2, kOutside = 0;
constexpr float kPauseFacing = 270.0f;
constexpr int32_t kPauseState = 3;

// The drops: at most five an enemy, each with a chance of 700 in 1001, of item 342 at
// the top of the NPC and a little toward +z.
constexpr int32_t kNpcMostDrops = 5;
constexpr int32_t kNpcDropRange = 1000, kNpcNoDropAtOrBelow = 300;
constexpr int32_t kNpcDroppedItem = 342, kNpcDropSpawnKind = 3, kNpcDropPickupFlag = 0;
constexpr double kNpcDropAheadZ = 5.0;

// The array holds 4-byte integers and the index counts words, so word 2 is read 8 bytes in and
// then converted.
float array_float(guest::Rdram rdram, ScriptInstance script, uint32_t word) {
  return static_cast<float>(guest::load<int32_t>(rdram, script.arrayAddress() + 4 * word));
}

// Measures on the ground plane from x and z, so a player far above or below the point still counts
// as near.
float player_distance_to(guest::Rdram rdram, float x, float z) {
  const PlayerRecord player = player_record(rdram);
  return call::planar_distance(rdram, player.pos_x(), player.pos_z(), x, z);
}

}  // namespace

int32_t GetAngleBetweenPoints(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar out = args.next_var();
  // Each declarator is finished before the next begins, so the arguments are taken in the order
  // x1, z1, x2, z2. Moving these reads into the call's argument list would lose that order.
  const float x1 = args.next_float(), z1 = args.next_float(), x2 = args.next_float(), z2 = args.next_float();
  out.set_float(call::wrap_angle_360(rdram, call::angle_to_point(rdram, x1, z1, x2, z2)));
  return kScriptDoneGoOn;
}

int32_t TestPlayerActionNearPoint(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const float distance = player_distance_to(rdram, array_float(rdram, script, 2), array_float(rdram, script, 3));
  const int32_t action = player_record(rdram).action_state();
  const bool spinning_down = action == kActionSpinJumpImpact || action == kActionTornadoJumpImpact;
  // Both conditions are needed: one of the two jump impacts and a distance under the radius in
  // array word 4. A distance equal to the radius gives 0.
  script.localWords(0) = spinning_down && distance < array_float(rdram, script, 4) ? 1 : 0;
  return kScriptDoneGoOn;
}

int32_t GetPlayerDistanceBand(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  // The z is in array word 4 here, while TestPlayerActionNearPoint has it in word 3 and its radius
  // in word 4, so the two expect different array layouts.
  const float distance = player_distance_to(rdram, array_float(rdram, script, 2), array_float(rdram, script, 4));
  // The tests run from near to far and the limits belong to the outer side: 30 gives 1, 37.5 and
  // 50 give 2, and 112.5 gives 0.
  script.localWords(0) = distance < kNearBand ? kInNearBand : distance < kFarBand ? kInFarBand : kOutside;
  return kScriptDoneGoOn;
}

int32_t DropItemsFromNpc(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // The limit is tested before the random draw, so an enemy that has used up its drops does not
  // draw a number.
  if (enemy.vars(0) >= kNpcMostDrops)
    return kScriptDoneGoOn;
  if (call::random_number(rdram, kNpcDropRange) <= kNpcNoDropAtOrBelow)
    return kScriptDoneGoOn;
  // The item starts at the NPC's height plus its collision height: 10 and 30 give 40.
  const float top = npc.pos().y() + static_cast<float>(npc.collision_height());
  const float ahead = static_cast<float>(static_cast<double>(npc.pos().z()) + kNpcDropAheadZ);
  call::item_entity_spawn(rdram, kNpcDroppedItem, npc.pos().x(), top, ahead, kNpcDropSpawnKind, kNpcDropPickupFlag);
  // Counted after both early returns, so a failed draw does not use up one of the five.
  enemy.vars(0) = enemy.vars(0) + 1;
  return kScriptDoneGoOn;
}

void ai_pause_start_face_270(guest::Rdram rdram, const NoCopy&, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = 0;
  // Turns the NPC to the fixed heading of 270, whatever way it faced, before the state changes to
  // the pause.
  call::npc_set_angle_and_facing(rdram, npc, kPauseFacing);
  enemy.vars(0) = 0;
  ai_state(script) = kPauseState;
}

}  // namespace game
