/*
 * Works out where a moving actor or part should head to reach a target, and which cell of a 4 by 4
 * grid a position falls in. The aiming functions write the result into the goal of a motion
 * record, and the script functions choose the motion and the target, either the actor's current
 * target or the first of its ordered list. The cell functions turn a position into a number from 0
 * to 15, which a script can fetch or which becomes the starting point for building the actor's
 * target list. When an actor or part is missing, goals and script variables stay as they were.
 */
#include "battle_script_api/aiming_points.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"
#include "game_data/battle_record.h"

namespace game {

namespace aiming_points {

// The aiming point of the part `part_index` of the actor `id`, lifted toward the camera
// and lowered for the low status when `actor_mover`; nothing for a class without actors.
void aim(guest::Rdram rdram, guest::addr_t motion, int32_t id, int32_t part_index, bool actor_mover) {
  const int32_t actor_class = actor_id::actor_class(id);
  if (actor_class != actor_id::kPlayer && actor_class != actor_id::kPartner && actor_class != actor_id::kEnemy)
    return;
  const BattleActor actor = call::actor_from_id(rdram, id);
  if (!actor)
    return;
  const float s = actor.size_factor();
  const Vec3f at = actor.position();
  // The goal is a view of the motion record, so assigning to its components below changes the
  // motion itself.
  const Vec3f goal = ActorMotion(rdram, motion).goal();
  const float lift = actor_mover ? kAimDepthLift : 0.0f;
  // A player target is aimed at through part 0 whatever part_index says, from the part's offset
  // alone: its aim offset and the upside-down flag play no role here.
  if (actor_class == actor_id::kPlayer) {
    const ActorPartRecord part = call::actor_part_by_index(rdram, actor, 0);
    if (!part)
      return;
    goal.x() = at.x() + static_cast<float>(part.offset(0)) * s;
    goal.y() = at.y() + static_cast<float>(part.offset(1)) * s;
    goal.z() = actor_mover ? at.z() + lift : at.z();
    // Applied to the y just written, so the drop is taken from the finished height and scales with
    // the actor's size.
    if (actor_mover && actor.status_key_12() == kAimLowStatus)
      goal.y() = goal.y() - s * kAimLowStatusDrop;
    return;
  }
  const ActorPartRecord part = call::actor_part_by_index(rdram, actor, part_index);
  if (!part)
    return;
  const bool upside_down = (actor.flags() & BattleActor::kUpsideDown) != 0;
  float x, y, z;
  // Such a part has a position of its own, so the actor's position and the part's offset are left
  // out. The aim offset is scaled by the actor's size in y but not in x. With own y 50, aim offset
  // 10 and size factor 0.5, the goal y is 55, or 45 when upside down.
  if ((part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0) {
    const Vec3f own = part.own_position();
    const float lift_y = static_cast<float>(part.aim_offset(1)) * s;
    x = own.x() + static_cast<float>(part.aim_offset(0));
    y = upside_down ? own.y() - lift_y : own.y() + lift_y;
    z = own.z();
  } else {
    // Both offsets are added before the sign is chosen, so an upside-down actor has the whole
    // height mirrored below its position. Offsets 20 and 4 at size factor 0.5 give 12 above, or 12
    // below. The z offset is not scaled.
    const int32_t dy = part.offset(1) + part.aim_offset(1);
    x = at.x() + static_cast<float>(part.offset(0) + part.aim_offset(0)) * s;
    y = at.y() + static_cast<float>(upside_down ? -dy : dy) * s;
    z = at.z() + static_cast<float>(part.offset(2));
  }
  goal.x() = x;
  goal.y() = y;
  goal.z() = actor_mover ? z + lift : z;
}

}  // namespace aiming_points

void aim_movement_at_part(guest::Rdram rdram, guest::addr_t motion, int32_t id, int32_t part_index) {
  aiming_points::aim(rdram, motion, id, part_index, true);
}
GUEST_FUNCTION(kBattleSection, 0x80269754, aim_movement_at_part)

void aim_part_movement_at_part(guest::Rdram rdram, guest::addr_t motion, int32_t id, int32_t part_index) {
  aiming_points::aim(rdram, motion, id, part_index, false);
}
GUEST_FUNCTION(kBattleSection, 0x802699D8, aim_part_movement_at_part)

int32_t battle_cell_from_position(guest::Rdram, float x, float y, float) {
  // A position on a boundary belongs to the higher cell: x of 25 is already column 1. Rows are
  // multiples of 4 and columns run from 0 to 3, so the two never share a bit and can be joined
  // with OR. For example, x 70 and y 90 give column 2 and row 8, hence cell 10. The last argument,
  // the z, does not matter.
  const int32_t column = x < 25.0f ? 0 : x < 65.0f ? 1 : x < 105.0f ? 2 : 3;
  const int32_t row = y < 40.0f ? 0 : y < 85.0f ? 4 : y < 100.0f ? 8 : 12;
  return row | column;
}
GUEST_FUNCTION(kBattleSection, 0x80269698, battle_cell_from_position)

int32_t tally_targets_from_cell(guest::Rdram rdram, BattleActor actor, int32_t cell, int32_t flags) {
  const BattleRecord battle = battle_record(rdram);
  // The list builder is passed just the actor, so the cell and the flags go through the battle
  // record and must be stored before the call. The count is read from the actor afterwards.
  battle.acting_cell() = static_cast<uint8_t>(cell);
  battle.targeting_flags() = flags;
  call::build_target_list_current(rdram, actor);
  return actor.target_count();
}
GUEST_FUNCTION(kBattleSection, 0x80269660, tally_targets_from_cell)

int32_t HeadActorToTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  if (const BattleActor actor = BattleScriptArgs(script).next_actor())
    call::aim_movement_at_part(rdram, actor.motion().address(), actor.target_actor(), actor.target_part());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A3A8, HeadActorToTarget)

int32_t HeadPartToTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  // A part that was found implies that its actor was found too, so the actor's target can be read
  // without a test of its own. A part without a motion record has no goal to set.
  if (part && part.motion_ptr() != 0)
    call::aim_part_movement_at_part(rdram, part.motion_ptr(), actor.target_actor(), actor.target_part());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A404, HeadPartToTarget)

// An empty target list leaves the goal alone.
int32_t HeadActorToLeadTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  if (!actor || actor.target_count() <= 0)
    return kScriptDoneGoOn;
  // The order list holds indexes into the target entries, so its first element is checked against
  // the table size before it picks an entry.
  const int32_t first = actor.target_order(0);
  if (first < 0 || first >= BattleActor::kTargets)
    return kScriptDoneGoOn;
  const TargetEntry target = actor.target(first);
  call::aim_movement_at_part(rdram, actor.motion().address(), target.actor(), target.part_index());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A49C, HeadActorToLeadTarget)

namespace aiming_points {

// Shared by the two cell fetchers; home selects the actor's home position instead of the current
// one. The output variable is taken from the arguments in any case but written only when the actor
// exists.
int32_t fetch_cell(ScriptInstance script, bool home) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar out = args.next_var();
  if (actor) {
    const Vec3f at = home ? actor.home() : actor.position();
    out.set_int(call::battle_cell_from_position(script.rdram(), at.x(), at.y(), at.z()));
  }
  return kScriptDoneGoOn;
}

}  // namespace aiming_points

int32_t FetchActorCell(guest::Rdram, ScriptInstance script, bool) { return aiming_points::fetch_cell(script, false); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A05C, FetchActorCell)

int32_t FetchActorStationCell(guest::Rdram, ScriptInstance script, bool) {
  return aiming_points::fetch_cell(script, true);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A0D4, FetchActorStationCell)

int32_t TallyActorTargets(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t flags = args.next_raw();
  const ScriptVar out = args.next_var();
  // Without an actor the output variable keeps its old value; it is not set to 0.
  if (!actor)
    return kScriptDoneGoOn;
  const Vec3f at = actor.position();
  const int32_t cell = call::battle_cell_from_position(rdram, at.x(), at.y(), at.z());
  out.set_int(call::tally_targets_from_cell(rdram, actor, cell, flags));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A14C, TallyActorTargets)

}  // namespace game
