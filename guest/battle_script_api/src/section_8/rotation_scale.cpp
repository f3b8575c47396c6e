/*
 * Script natives that set and fetch the rotation, pivot and scale of actors and parts. Arguments
 * arrive as floats, and each kind of value is stored differently: rotations as floats without a
 * fraction, pivots as s16, scales unchanged. The puts read all their arguments before testing the
 * target, and a missing target leaves memory unchanged. Only PutActorOrientation has a value that
 * means "leave this axis alone".
 */
#include "battle_script_api/rotation_scale.h"

#include "battle_script_api/battle_script_args.h"
#include "guest/arith.h"

namespace game {

namespace rotation_scale {

struct Triple {
  float x, y, z;
};
// Separate statements fix the reading order as x, y, z. Three next_float() calls written as
// arguments of one function call could run in a different order.
Triple next_floats(BattleScriptArgs& args) {
  const float x = args.next_float();
  const float y = args.next_float();
  const float z = args.next_float();
  return {x, y, z};
}

// Drops the fraction but stays a float: 45.9 gives 45 and -45.9 gives -45.
float whole(float value) { return static_cast<float>(guest::trunc_w(value)); }

// The fields are handles passed by value, so assigning to them writes the record. Each number is
// truncated and its low 16 bits kept: 12.8 is stored as 12, and 32768 as -32768.
void set_pivot(guest::Field<int16_t> x, guest::Field<int16_t> y, guest::Field<int16_t> z, Triple t) {
  x = static_cast<int16_t>(guest::trunc_w(t.x));
  y = static_cast<int16_t>(guest::trunc_w(t.y));
  z = static_cast<int16_t>(guest::trunc_w(t.z));
}

// Hands the floats over with their fractions, unlike FetchActorOrientation, which returns ints.
void fetch_floats(BattleScriptArgs& args, Vec3f from) {
  const ScriptVar x = args.next_var(), y = args.next_var(), z = args.next_var();
  x.set_float(from.x());
  y.set_float(from.y());
  z.set_float(from.z());
}

using ActorVec = Vec3f (*)(BattleActor);
Vec3f actor_scale(BattleActor actor) { return actor.scale(); }
Vec3f actor_second_scale(BattleActor actor) { return actor.second_scale(); }

// The accessor chooses which of the actor's two scales is written; it is called only once the
// actor is known to exist.
int32_t put_actor_vec(ScriptInstance script, ActorVec vec) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const Triple t = next_floats(args);
  if (actor)
    vec(actor).set(t.x, t.y, t.z);
  return kScriptDoneGoOn;
}

}  // namespace rotation_scale

int32_t PutActorOrientation(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  int32_t angle[3];
  // Truncation comes before the comparison with kKeepAngle, so a value whose whole part equals
  // kKeepAngle also counts as keep.
  for (int32_t& a : angle)
    a = guest::trunc_w(args.next_float());
  if (!actor)
    return kScriptDoneGoOn;
  const Vec3f rotation = actor.rotation();
  const guest::Field<float> field[3] = {rotation.x(), rotation.y(), rotation.z()};
  // Each axis is decided separately: with kKeepAngle given for x and z, only y changes.
  for (int32_t axis = 0; axis < 3; ++axis)
    if (angle[axis] != kKeepAngle)
      field[axis] = static_cast<float>(angle[axis]);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C3AC, PutActorOrientation)

int32_t PutActorPivot(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const rotation_scale::Triple t = rotation_scale::next_floats(args);
  if (actor)
    rotation_scale::set_pivot(actor.pivot(0), actor.pivot(1), actor.pivot(2), t);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C4AC, PutActorPivot)

int32_t FetchActorOrientation(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  // The variables are read before the actor is tested, and stay unset if there is none.
  const ScriptVar x = args.next_var(), y = args.next_var(), z = args.next_var();
  if (actor) {
    const Vec3f rotation = actor.rotation();
    x.set_int(guest::trunc_w(rotation.x()));
    y.set_int(guest::trunc_w(rotation.y()));
    z.set_int(guest::trunc_w(rotation.z()));
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C56C, FetchActorOrientation)

int32_t PutPartOrientation(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const rotation_scale::Triple t = rotation_scale::next_floats(args);
  // All three axes are written. kKeepAngle has no special meaning here and would be stored as an
  // ordinary angle.
  if (part)
    part.rotation().set(rotation_scale::whole(t.x), rotation_scale::whole(t.y), rotation_scale::whole(t.z));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C634, PutPartOrientation)

int32_t PutPartPivot(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const rotation_scale::Triple t = rotation_scale::next_floats(args);
  if (part)
    rotation_scale::set_pivot(part.pivot(0), part.pivot(1), part.pivot(2), t);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C740, PutPartPivot)

int32_t FetchPartOrientation(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  // The output variables are read only when the part exists. After PutPartOrientation the fetched
  // floats are whole numbers, such as 45 for a given 45.9.
  if (const ActorPartRecord part = args.next_part(actor))
    rotation_scale::fetch_floats(args, part.rotation());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C828, FetchPartOrientation)

int32_t PutActorStretch(guest::Rdram, ScriptInstance script, bool) {
  return rotation_scale::put_actor_vec(script, rotation_scale::actor_scale);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C904, PutActorStretch)

int32_t PutActorStretchFactor(guest::Rdram, ScriptInstance script, bool) {
  // Writes second_scale(), which FetchActorStretch does not report: that native reads scale()
  // only.
  return rotation_scale::put_actor_vec(script, rotation_scale::actor_second_scale);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C9C4, PutActorStretchFactor)

int32_t FetchActorStretch(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  if (const BattleActor actor = args.next_actor())
    rotation_scale::fetch_floats(args, actor.scale());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CA84, FetchActorStretch)

int32_t PutPartStretch(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const rotation_scale::Triple t = rotation_scale::next_floats(args);
  // Stored without truncation, so a scale of 1.5 stays 1.5, unlike the angles in
  // PutPartOrientation.
  if (part)
    part.scale().set(t.x, t.y, t.z);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CB4C, PutPartStretch)

int32_t FetchPartStretch(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  // Returns what PutPartStretch stored, fractions included; with no part the script's variables
  // are left as they were.
  if (const ActorPartRecord part = args.next_part(actor))
    rotation_scale::fetch_floats(args, part.scale());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CC34, FetchPartStretch)

}  // namespace game
