/*
 * Script natives that read and write where actors and parts stand, how they are shifted, which way
 * they face and which animation a part plays. The flag kPlacedOnItsOwn divides the placement and
 * shift natives: with it set, the position is the float own_position and the shift is
 * second_offset; with it clear, the s16 offset from the actor serves as both. Natives that pass
 * work on to id-based calls, and PutPartPlacement, keep the id and index beside the resolved
 * records. Missing targets cause no write, and a fetch then leaves the script's variables alone.
 */
#include "battle_script_api/part_placement.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "guest/arith.h"

namespace game {

namespace part_placement {

// A float into an s16 field: truncated to a word whose low half is kept.
int16_t to_s16(float value) { return static_cast<int16_t>(guest::trunc_w(value)); }

bool placed_on_its_own(ActorPartRecord part) { return (part.flags() & ActorPartRecord::kPlacedOnItsOwn) != 0; }

// The triple that the shift functions work on: the offset from the actor, or the shift of
// a part placed on its own.
guest::Field<int16_t> shift(ActorPartRecord part, int32_t axis) {
  // Returns a writable field, so the same choice serves fetch, put and nudge. For a part without
  // the flag this is also the triple that PutPartPlacement writes, so either native overwrites the
  // other's result.
  return placed_on_its_own(part) ? part.second_offset(axis) : part.offset(axis);
}

// Accepts partners and enemies only. For a player, PutPartPlacement moves the actor itself and
// PutPartAimOffset does nothing.
bool has_parts_of_its_own(int32_t id) {
  const int32_t actor_class = actor_id::actor_class(id);
  return actor_class == actor_id::kPartner || actor_class == actor_id::kEnemy;
}

// The three values are computed by the caller beforehand, so setting one variable cannot disturb
// the next value. If the script names one variable for both x and z, it ends up holding z.
void fetch_three(BattleScriptArgs& args, int32_t x, int32_t y, int32_t z) {
  const ScriptVar ox = args.next_var(), oy = args.next_var(), oz = args.next_var();
  ox.set_int(x);
  oy.set_int(y);
  oz.set_int(z);
}

// Keeps both forms of the target: direct writes use the records, while the calls that change
// animation, speed or yaw take the id and index.
struct ActorAndPart {
  int32_t id;
  int32_t index;
  BattleActor actor;
  ActorPartRecord part;
};
ActorAndPart actor_and_part(BattleScriptArgs& args) {
  const int32_t id = args.next_actor_id();
  const int32_t index = args.next_int();
  const BattleActor actor = call::actor_from_id(args.script().rdram(), id);
  // The part lookup is made only for an actor that exists; otherwise part is a null view. A
  // non-null part therefore implies a non-null actor, and callers may test the part alone.
  const ActorPartRecord part = actor ? call::actor_part_by_index(args.script().rdram(), actor, index)
                                     : ActorPartRecord(args.script().rdram(), 0);
  return {id, index, actor, part};
}

}  // namespace part_placement

int32_t FetchPartPlacement(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  // Leaves before the three output variables are read, so they keep their values.
  if (!part)
    return kScriptDoneGoOn;
  if (part_placement::placed_on_its_own(part)) {
    // The fraction is cut toward zero: 12.9 is fetched as 12 and -12.9 as -12.
    const Vec3f at = part.own_position();
    part_placement::fetch_three(args, guest::trunc_w(at.x()), guest::trunc_w(at.y()), guest::trunc_w(at.z()));
  } else {
    part_placement::fetch_three(args, part.offset(0), part.offset(1), part.offset(2));
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026AB74, FetchPartPlacement)

int32_t PutPartPlacement(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const part_placement::ActorAndPart at = part_placement::actor_and_part(args);
  // The ints become floats because two of the three destinations are float positions. Above 2^24 a
  // float cannot hold every int: 16777217 turns into 16777216.
  const float x = static_cast<float>(args.next_int());
  const float y = static_cast<float>(args.next_int());
  const float z = static_cast<float>(args.next_int());
  // For a player the part index is read but has no influence: the actor's own position is set.
  if (actor_id::actor_class(at.id) == actor_id::kPlayer) {
    if (at.actor)
      at.actor.position().set(x, y, z);
  } else if (part_placement::has_parts_of_its_own(at.id) && at.part) {
    // The same test as in FetchPartPlacement, so a put followed by a fetch uses the same storage.
    // On the offset branch the low 16 bits are kept: 40000 is stored as -25536.
    if (part_placement::placed_on_its_own(at.part)) {
      at.part.own_position().set(x, y, z);
    } else {
      at.part.offset(0) = part_placement::to_s16(x);
      at.part.offset(1) = part_placement::to_s16(y);
      at.part.offset(2) = part_placement::to_s16(z);
    }
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026AF18, PutPartPlacement)

int32_t FetchPartDrawnLocation(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  if (const ActorPartRecord part = args.next_part(actor)) {
    // Read the same way whether or not the part is placed on its own; the flag is not consulted.
    const Vec3f at = part.world_position();
    part_placement::fetch_three(args, guest::trunc_w(at.x()), guest::trunc_w(at.y()), guest::trunc_w(at.z()));
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026AC88, FetchPartDrawnLocation)

int32_t PutPartAimOffset(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const int32_t id = args.next_actor_id();
  // Other actor classes stop here, before the part and offsets are read. The class test needs the
  // id, so the actor is looked up from it afterwards instead of through next_actor.
  if (!part_placement::has_parts_of_its_own(id))
    return kScriptDoneGoOn;
  const BattleActor actor = call::actor_from_id(rdram, id);
  const ActorPartRecord part = args.next_part(actor);
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  if (part) {
    part.aim_offset(0) = static_cast<int16_t>(x);
    part.aim_offset(1) = static_cast<int16_t>(y);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B0A0, PutPartAimOffset)

int32_t FetchPartShift(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  // Reads the triple that PutPartShift writes, so a shift of 3.7 put there comes back as 3.
  if (const ActorPartRecord part = args.next_part(actor))
    part_placement::fetch_three(args, part_placement::shift(part, 0), part_placement::shift(part, 1),
                                part_placement::shift(part, 2));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026BAE8, FetchPartShift)

int32_t PutPartShift(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  // All three floats are read before the part is tested, and each is truncated only when stored.
  const float x = args.next_float();
  const float y = args.next_float();
  const float z = args.next_float();
  if (part) {
    part_placement::shift(part, 0) = part_placement::to_s16(x);
    part_placement::shift(part, 1) = part_placement::to_s16(y);
    part_placement::shift(part, 2) = part_placement::to_s16(z);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026BC38, PutPartShift)

int32_t NudgePartShift(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  // A braced list is evaluated left to right, so the deltas are read in x, y, z order; plain
  // function arguments would not guarantee that.
  const float d[3] = {args.next_float(), args.next_float(), args.next_float()};
  // With no part the loop body never runs, but the three deltas have already been consumed.
  for (int32_t axis = 0; part && axis < 3; ++axis) {
    const guest::Field<int16_t> value = part_placement::shift(part, axis);
    // The sum is made in float and then truncated, so fractions do not build up over calls: 10
    // plus 0.6 is stored as 10 again, while 10 minus 0.6 is stored as 9.
    value = part_placement::to_s16(static_cast<float>(value) + d[axis]);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026BD88, NudgePartShift)

int32_t PutActorDrawShift(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const float x = args.next_float();
  const float y = args.next_float();
  const float z = args.next_float();
  // Changes the actor's draw offset only; its position is not touched here.
  if (actor) {
    actor.draw_offset(0) = part_placement::to_s16(x);
    actor.draw_offset(1) = part_placement::to_s16(y);
    actor.draw_offset(2) = part_placement::to_s16(z);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026BA04, PutActorDrawShift)

int32_t PlayPartAnimation(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const part_placement::ActorAndPart at = part_placement::actor_and_part(args);
  const int32_t anim = args.next_int();
  // The part found here serves as a test; the call receives the id and index.
  if (at.part)
    call::change_actor_part_anim(rdram, at.id, at.index, anim);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B1B0, PlayPartAnimation)

int32_t FetchPartAnimation(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const ScriptVar out = args.next_var();
  if (part)
    out.set_int(part.anim());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B238, FetchPartAnimation)

// A partner's part that is not found falls back to its first part in the setter itself.
int32_t PutPartAnimationSpeed(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const part_placement::ActorAndPart at = part_placement::actor_and_part(args);
  const float rate = args.next_float();
  const bool partner = actor_id::actor_class(at.id) == actor_id::kPartner;
  // A partner passes with an index that finds no part as long as it has a first part, whereas an
  // enemy with such an index is skipped. The actor test comes first because first_part() is read
  // from it.
  if (at.actor && (at.part || (partner && at.actor.first_part())))
    call::set_actor_part_anim_rate(rdram, at.id, at.index, rate);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B2D0, PutPartAnimationSpeed)

int32_t PutActorFacing(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const int32_t id = args.next_actor_id();
  const int32_t angle = args.next_int();
  // The lookup is only an existence test; the angle goes on as a whole number.
  if (call::actor_from_id(rdram, id))
    call::set_actor_yaw(rdram, id, angle);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B358, PutActorFacing)

int32_t FetchActorFacing(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar out = args.next_var();
  if (actor)
    out.set_int(guest::trunc_w(actor.yaw()));
  // A fractional yaw loses its fraction: 359.9 is fetched as 359.
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B3C8, FetchActorFacing)

int32_t PutPartFacing(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const part_placement::ActorAndPart at = part_placement::actor_and_part(args);
  const int32_t angle = args.next_int();
  if (at.part)
    call::set_actor_part_yaw(rdram, at.id, at.index, angle);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B438, PutPartFacing)

int32_t FetchPartFacing(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const ScriptVar out = args.next_var();
  // The output variable is read in either case but set only for a part that exists, truncated as
  // in FetchActorFacing.
  if (part)
    out.set_int(guest::trunc_w(part.yaw()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B4C0, FetchPartFacing)

}  // namespace game
