#include "battle_script_api/script_targets.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "game_data/battle_record.h"

namespace game {

namespace script_targets {

BattleActor own_actor(ScriptInstance script) { return call::actor_from_id(script.rdram(), script.ownerActorId()); }

// The chosen target := the list entry at position `p` of the target order (an order
// entry naming no entry of the list chooses nothing).
void choose(BattleActor actor, int32_t p) {
  const int32_t e = actor.target_order(p);
  if (e < 0 || e >= BattleActor::kTargets)
    return;
  const TargetEntry entry = actor.target(e);
  actor.target_actor() = entry.actor();
  actor.target_part() = static_cast<int8_t>(entry.part_index());
}

// An actor without targets keeps its selection and its chosen target.
bool has_targets(BattleActor actor) { return actor && actor.target_count() > 0; }

using ListBuilder = void (*)(guest::Rdram, BattleActor);
int32_t list_targets(ScriptInstance script, ListBuilder build) {
  const int32_t flags = ScriptArgs(script).next_raw();
  battle_record(script.rdram()).targeting_flags() = flags;
  if (const BattleActor actor = own_actor(script))
    build(script.rdram(), actor);
  return kScriptDoneGoOn;
}
void build_current(guest::Rdram rdram, BattleActor actor) { call::build_target_list_current(rdram, actor); }
void build_home(guest::Rdram rdram, BattleActor actor) { call::build_target_list_home(rdram, actor); }

constexpr int32_t kFirst = -1, kLast = 10, kNext = 0;
constexpr int32_t kWrapped = -1;

// The cell of a position as the target list keeps it: column, row and depth band.
int8_t column_of(float x) { return x < 25.0f ? 0 : x < 65.0f ? 1 : x < 105.0f ? 2 : 3; }
int8_t row_of(float y) { return y < 40.0f ? 0 : y < 85.0f ? 1 : y < 100.0f ? 2 : 3; }
int8_t band_of(float z) { return z < -30.0f ? 0 : 1; }

}  // namespace script_targets

int32_t ListOwnTargetsAtLocations(guest::Rdram, ScriptInstance script, bool) {
  return script_targets::list_targets(script, script_targets::build_current);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E2CC, ListOwnTargetsAtLocations)

int32_t ListOwnTargetsAtStations(guest::Rdram, ScriptInstance script, bool) {
  return script_targets::list_targets(script, script_targets::build_home);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E310, ListOwnTargetsAtStations)

int32_t TakeSelectedTarget(guest::Rdram, ScriptInstance script, bool) {
  const BattleActor actor = script_targets::own_actor(script);
  if (script_targets::has_targets(actor)) {
    const int32_t p = actor.target_cursor();
    if (p >= 0 && p < actor.target_count())
      script_targets::choose(actor, p);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E354, TakeSelectedTarget)

// The id is stored as resolved: -127 is not replaced here.
int32_t AssignChosenTarget(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const int32_t part = args.next_int();
  if (const BattleActor actor = script_targets::own_actor(script)) {
    actor.target_part() = static_cast<int8_t>(part);
    actor.target_actor() = static_cast<int16_t>(id);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E3A8, AssignChosenTarget)

// Modes -1 and 10 select the first and the last target and leave the output alone; 0
// steps forward, any other mode back, with -1 output when the selection wraps round.
int32_t StepOwnTarget(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t mode = args.next_int();
  const ScriptVar out = args.next_var();
  const BattleActor actor = script_targets::own_actor(script);
  if (!script_targets::has_targets(actor))
    return kScriptDoneGoOn;
  const int32_t n = actor.target_count();
  if (mode == script_targets::kFirst || mode == script_targets::kLast) {
    const int32_t p = mode == script_targets::kFirst ? 0 : n - 1;
    actor.target_cursor() = static_cast<int8_t>(p);
    script_targets::choose(actor, p);
    return kScriptDoneGoOn;
  }
  int32_t p = actor.target_cursor() + (mode == script_targets::kNext ? 1 : -1);
  int32_t wrapped = 0;
  if (p < 0) {
    p = n - 1;
    wrapped = script_targets::kWrapped;
  }
  if (p >= n) {
    p = 0;
    wrapped = script_targets::kWrapped;
  }
  actor.target_cursor() = static_cast<int8_t>(p);
  script_targets::choose(actor, p);
  out.set_int(wrapped);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E414, StepOwnTarget)

// Of the targets in the actor's column and depth band and in a lower row, the last in
// target order is chosen; the output is 0 when one was, else -1. Modes other than 0, 1
// and -1 choose nothing.
int32_t PickTargetInColumn(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t mode = args.next_int();
  const ScriptVar out = args.next_var();
  if (!actor)
    return kScriptDoneGoOn;
  int32_t result = -1;
  if (mode == 0 || mode == 1 || mode == -1) {
    const Vec3f at = actor.position();
    const int8_t column = script_targets::column_of(at.x());
    const int8_t row = script_targets::row_of(at.y());
    const int8_t band = script_targets::band_of(at.z());
    const int32_t n = actor.target_count();
    for (int32_t i = 0; i < n && i < BattleActor::kTargets; ++i) {
      const int32_t e = actor.target_order(i);
      if (e < 0 || e >= BattleActor::kTargets)
        continue;
      const TargetEntry entry = actor.target(e);
      if (entry.column() == column && entry.depth_band() == band && entry.row() < row) {
        script_targets::choose(actor, i);
        result = 0;
      }
    }
  }
  out.set_int(result);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E558, PickTargetInColumn)

int32_t FetchOwnTargetCount(guest::Rdram, ScriptInstance script, bool) {
  const ScriptVar out = ScriptArgs(script).next_var();
  if (const BattleActor actor = script_targets::own_actor(script))
    out.set_int(actor.target_count());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E864, FetchOwnTargetCount)

int32_t FetchChosenTarget(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar id = args.next_var();
  const ScriptVar part = args.next_var();
  if (const BattleActor actor = script_targets::own_actor(script)) {
    id.set_int(actor.target_actor());
    part.set_int(actor.target_part());
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E8AC, FetchChosenTarget)

}  // namespace game
