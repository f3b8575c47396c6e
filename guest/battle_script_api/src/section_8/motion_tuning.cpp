/*
 * Script natives that tune single values of an actor or of one of its parts: gravity, pace, leap
 * animations and numbered variables. The float setters and the variable writers are thin entries
 * that pass a field accessor or a Change to a shared helper, which reads the arguments, checks the
 * target and writes. The order of the args calls is the order in which the script lists its
 * arguments, so they cannot be rearranged. When the actor or part is missing, or a variable index
 * is out of range, nothing is written and the native still returns kScriptDoneGoOn.
 */
#include "battle_script_api/motion_tuning.h"

#include "battle_script_api/battle_script_args.h"

namespace game {

namespace motion_tuning {

// An actor's or a part's variable n; indexes past the record's sixteen are ignored.
bool in_range(int32_t n) { return n >= 0 && n < BattleActor::kVariables; }

using ActorField = guest::Field<float> (*)(BattleActor);
// The accessors return a Field, not a float, so that put_actor_float can assign through the
// result. The aux pair takes the same fields from alt_motion() instead of motion().
guest::Field<float> gravity(BattleActor actor) { return actor.motion().gravity(); }
guest::Field<float> aux_gravity(BattleActor actor) { return actor.alt_motion().gravity(); }
guest::Field<float> pace(BattleActor actor) { return actor.motion().pace(); }
guest::Field<float> aux_pace(BattleActor actor) { return actor.alt_motion().pace(); }

// The value is read before the actor is tested, so the same arguments are consumed either way; the
// accessor runs only on an actor that exists.
int32_t put_actor_float(ScriptInstance script, ActorField field) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const float value = args.next_float();
  if (actor)
    field(actor) = value;
  return kScriptDoneGoOn;
}

using PartField = guest::Field<float> (*)(PartMotion);
guest::Field<float> part_gravity(PartMotion motion) { return motion.gravity(); }
guest::Field<float> part_pace(PartMotion motion) { return motion.pace(); }

// Reads two arguments, the actor and then the part. A part that is not found gives a view at
// address 0, which tests false, so a caller can read its remaining arguments first and check once
// before writing.
PartMotion part_motion(BattleScriptArgs& args) {
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  return part ? part.motion() : PartMotion(args.script().rdram(), 0);
}

int32_t put_part_float(ScriptInstance script, PartField field) {
  BattleScriptArgs args(script);
  const PartMotion motion = part_motion(args);
  const float value = args.next_float();
  if (motion)
    field(motion) = value;
  return kScriptDoneGoOn;
}

enum class Change { kPut, kAdd };

// Adding in uint32_t makes overflow wrap, where signed addition would be undefined: 0x7FFFFFFF
// plus 1 is stored as -2147483648, and 5 plus -1 still gives 4.
void change(guest::Field<int32_t> variable, Change how, int32_t value) {
  variable = how == Change::kPut ? value
                                 : static_cast<int32_t>(static_cast<uint32_t>(variable) + static_cast<uint32_t>(value));
}

// Index and value are both read before the check. The check must precede variables(n), which would
// otherwise be formed for an index outside the record: with sixteen variables, 15 is written while
// 16 and -1 are dropped.
int32_t change_actor_variable(ScriptInstance script, Change how) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t n = args.next_int();
  const int32_t value = args.next_int();
  if (actor && in_range(n))
    change(actor.variables(n), how, value);
  return kScriptDoneGoOn;
}

// Takes one argument more than the actor form, the part between actor and index. The null test on
// the motion covers a missing part.
int32_t change_part_variable(ScriptInstance script, Change how) {
  BattleScriptArgs args(script);
  const PartMotion motion = part_motion(args);
  const int32_t n = args.next_int();
  const int32_t value = args.next_int();
  if (motion && in_range(n))
    change(motion.variables(n), how, value);
  return kScriptDoneGoOn;
}

}  // namespace motion_tuning

int32_t PutActorArcGravity(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::put_actor_float(script, motion_tuning::gravity);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B55C, PutActorArcGravity)

int32_t PutActorAuxArcGravity(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::put_actor_float(script, motion_tuning::aux_gravity);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B5D8, PutActorAuxArcGravity)

int32_t PutActorPace(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::put_actor_float(script, motion_tuning::pace);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B654, PutActorPace)

int32_t PutActorAuxPace(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::put_actor_float(script, motion_tuning::aux_pace);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B6D0, PutActorAuxPace)

int32_t PutPartArcGravity(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::put_part_float(script, motion_tuning::part_gravity);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B74C, PutPartArcGravity)

int32_t PutPartPace(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::put_part_float(script, motion_tuning::part_pace);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B7EC, PutPartPace)

// The three animation words are ids as written: a variable's word is stored as it stands.
int32_t PutActorLeapAnimations(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t part_index = args.next_int();
  // Declarators in one declaration are initialised left to right, so the ids are read as rise,
  // fall, land.
  const int32_t rise = args.next_raw(), fall = args.next_raw(), land = args.next_raw();
  if (!actor)
    return kScriptDoneGoOn;
  const ActorMotion motion = actor.motion();
  // Only the low 8 bits of the index are kept, as a signed byte: 255 becomes -1.
  motion.jump_part_index() = static_cast<int8_t>(part_index);
  motion.rise_anim() = rise;
  motion.fall_anim() = fall;
  motion.land_anim() = land;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B88C, PutActorLeapAnimations)

int32_t FetchActorScratch(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t n = args.next_int();
  const ScriptVar out = args.next_var();
  // On a missing actor or a bad index the script's variable keeps its former value, so a script
  // that must notice this has to preset it.
  if (actor && motion_tuning::in_range(n))
    out.set_int(actor.variables(n));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026BFB4, FetchActorScratch)

int32_t PutActorScratch(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::change_actor_variable(script, motion_tuning::Change::kPut);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C044, PutActorScratch)

int32_t AccumulateActorScratch(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::change_actor_variable(script, motion_tuning::Change::kAdd);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C0D4, AccumulateActorScratch)

int32_t FetchPartScratch(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const PartMotion motion = motion_tuning::part_motion(args);
  const int32_t n = args.next_int();
  const ScriptVar out = args.next_var();
  // Same rule as FetchActorScratch: the output variable has been read as an argument but is left
  // untouched on failure.
  if (motion && motion_tuning::in_range(n))
    out.set_int(motion.variables(n));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C170, FetchPartScratch)

int32_t PutPartScratch(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::change_part_variable(script, motion_tuning::Change::kPut);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C22C, PutPartScratch)

int32_t AccumulatePartScratch(guest::Rdram, ScriptInstance script, bool) {
  return motion_tuning::change_part_variable(script, motion_tuning::Change::kAdd);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026C2E8, AccumulatePartScratch)

}  // namespace game
