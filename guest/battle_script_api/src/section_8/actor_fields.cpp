/*
 * Battle script functions that read or write single fields of an actor, of one of its parts, or
 * the owner id of the script itself. Where an actor is named it is the first argument, followed by
 * the part if there is one, then the values or the output variable, and these are fetched before
 * the target is tested. A missing target leaves actors, parts and output variables as they were,
 * except that FetchActorPresence reports the absence. The part flag functions share three helpers
 * and differ only in the accessor they pass. No call here waits: each one returns kScriptDoneGoOn.
 */
#include "battle_script_api/actor_fields.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "game_data/battle_record.h"

namespace game {

namespace actor_fields {

// Sets (on not 0) or clears (on 0) the bits of `mask` in a flag word.
void adjust(guest::Field<uint32_t> word, uint32_t mask, int32_t on) { word = on != 0 ? word | mask : word & ~mask; }

using PartWord = guest::Field<uint32_t> (*)(ActorPartRecord);
// Hands back a field handle, not a value, so one accessor lets the helpers below both read the
// word and store into it. The four accessors have the PartWord signature, which makes them
// interchangeable as arguments.
guest::Field<uint32_t> part_flags(ActorPartRecord part) { return part.flags(); }
guest::Field<uint32_t> part_flags2(ActorPartRecord part) { return part.flags2(); }
guest::Field<uint32_t> part_flags3(ActorPartRecord part) { return part.flags3(); }
guest::Field<uint32_t> part_flags4(ActorPartRecord part) { return part.flags4(); }

// Replaces the whole word, so bits absent from the script's value are lost. adjust_part_word is
// the helper that keeps the other bits.
int32_t put_part_word(ScriptInstance script, PartWord word) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  // Taken as written in the script and not resolved, so a bit pattern cannot be mistaken for a
  // reference to a script variable.
  const auto value = static_cast<uint32_t>(args.next_raw());
  if (part)
    word(part) = value;
  return kScriptDoneGoOn;
}

// Changes only the bits named by the mask. With a word of 0x0C and a mask of 0x06, switching on
// gives 0x0E and switching off gives 0x08.
int32_t adjust_part_word(ScriptInstance script, PartWord word) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const auto mask = static_cast<uint32_t>(args.next_raw());
  // The mask is raw but the switch is resolved, so a script can pass a variable here. Any value
  // except 0 means on, negative ones included.
  const int32_t on = args.next_int();
  if (part)
    adjust(word(part), mask, on);
  return kScriptDoneGoOn;
}

// Copies the word bit for bit into a signed script variable, so a word with its top bit set reads
// as a negative number there. Without a part the variable keeps its old value, which a script must
// not take for flags.
int32_t fetch_part_word(ScriptInstance script, PartWord word) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const ScriptVar out = args.next_var();
  if (part)
    out.set_int(static_cast<int32_t>(word(part).get()));
  return kScriptDoneGoOn;
}

// The bit a primary status key shows as, for keys 3 to 10.
constexpr uint32_t kPrimaryStatusBits[] = {0x8000, 0x40000, 0x10000, 0x1000, 0x4000, 0x200000, 0x20000, 0x80000};
constexpr int32_t kFirstPrimaryKey = 3;
constexpr uint32_t kTransparentBit = 0x4000000;
constexpr int32_t kStatusAbility = 22;

// Builds one word from separate status fields of the actor. Each source only adds its bit, so the
// order of the tests does not matter. A status key of 4 with a non-zero attack bonus and nothing
// else gives 0x40000 | 0x8000000 = 0x8040000. The highest bit used is 0x40000000, so the result
// stays non-negative when it is stored as a signed int.
uint32_t status_bits(guest::Rdram rdram, BattleActor actor) {
  uint32_t s = 0;
  const int32_t key = actor.status_key();
  // The table has eight entries, so keys 3 to 10 pass; key 5 takes entry 2, which is 0x10000. The
  // range test keeps other keys, such as 0, from indexing outside the table, and they add no bit.
  // Adding an entry widens the accepted range by itself.
  if (key >= kFirstPrimaryKey && key < kFirstPrimaryKey + static_cast<int32_t>(std::size(kPrimaryStatusBits)))
    s |= kPrimaryStatusBits[key - kFirstPrimaryKey];
  // This field and the next three count only when they hold their own key number (11, 12, 13 and
  // 14); another non-zero value adds nothing.
  if (actor.status_key_11() == 11)
    s |= 0x2000;
  if (actor.status_key_12() == 12)
    s |= 0x100000;
  if (actor.status_key_13() == 13)
    s |= 0x1000000;
  if (actor.transparency_key() == 14)
    s |= kTransparentBit;
  // One matching part is enough to mark the whole actor as transparent. The same bit can also come
  // from the transparency key above or the battle record below, so a reader of the result cannot
  // tell which of them set it.
  for (ActorPartRecord part = actor.first_part(); part; part = part.next_part()) {
    if ((part.flags() & ActorPartRecord::kTranslucent) != 0 || (part.flags3() & 0x20) != 0)
      s |= kTransparentBit;
  }
  // The dimmed mark is kept once in the battle record, not per actor, so it is applied to the
  // player and the partner alike and must not reach enemies.
  const int32_t actor_class = actor.actor_class();
  if ((actor_class == actor_id::kPlayer || actor_class == actor_id::kPartner) &&
      battle_record(rdram).player_dimmed() != 0)
    s |= kTransparentBit;
  if (actor.boost_mark() != 0)
    s |= 0x2000000;
  if (actor.attack_bonus() != 0)
    s |= 0x8000000;
  if (actor.defence_bonus() != 0)
    s |= 0x10000000;
  if (actor.icon_group_d() != 0)
    s |= 0x20000000;
  // The last bit comes from an ability lookup made for this actor instead of a stored field, which
  // is why the function needs guest memory as well as the actor.
  if (call::actor_side_has_ability(rdram, actor, kStatusAbility) != 0)
    s |= 0x40000000;
  return s;
}

using ActorByte = int32_t (*)(BattleActor);
// These two wrappers widen the stored bonus to a plain int so that fetch_actor_byte can take
// either through the ActorByte signature.
int32_t attack_bonus(BattleActor actor) { return actor.attack_bonus(); }
int32_t defence_bonus(BattleActor actor) { return actor.defence_bonus(); }

// Shared body of the two bonus getters. The output variable is written only when the actor exists.
int32_t fetch_actor_byte(ScriptInstance script, ActorByte byte) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar out = args.next_var();
  if (actor)
    out.set_int(byte(actor));
  return kScriptDoneGoOn;
}

}  // namespace actor_fields

// Overwrites every flag of the actor at once, including the status animation bits that
// SwitchActorBit26 manages, and does not reset the palette modes as that function does.
int32_t PutActorFlagWord(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const auto value = static_cast<uint32_t>(args.next_raw());
  if (actor)
    actor.flags() = value;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CE30, PutActorFlagWord)

int32_t AdjustActorFlagWord(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const auto mask = static_cast<uint32_t>(args.next_raw());
  const int32_t on = args.next_int();
  if (actor)
    actor_fields::adjust(actor.flags(), mask, on);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CE8C, AdjustActorFlagWord)

int32_t FetchActorFlagWord(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar out = args.next_var();
  // The unsigned word goes into a signed variable with its bits unchanged: 0x80000000 is read by
  // the script as -2147483648.
  if (actor)
    out.set_int(static_cast<int32_t>(actor.flags().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CF20, FetchActorFlagWord)

int32_t PutPartFlagWord(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::put_part_word(script, actor_fields::part_flags);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CF88, PutPartFlagWord)

int32_t AdjustPartFlagWord(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::adjust_part_word(script, actor_fields::part_flags);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D010, AdjustPartFlagWord)

int32_t FetchPartFlagWord(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::fetch_part_word(script, actor_fields::part_flags);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D218, FetchPartFlagWord)

int32_t PutPartFlagWord2(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::put_part_word(script, actor_fields::part_flags2);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D0D0, PutPartFlagWord2)

int32_t AdjustPartFlagWord2(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::adjust_part_word(script, actor_fields::part_flags2);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D158, AdjustPartFlagWord2)

int32_t FetchPartFlagWord2(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::fetch_part_word(script, actor_fields::part_flags2);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D2AC, FetchPartFlagWord2)

int32_t PutPartFlagWord3(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::put_part_word(script, actor_fields::part_flags3);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D340, PutPartFlagWord3)

int32_t AdjustPartFlagWord3(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::adjust_part_word(script, actor_fields::part_flags3);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D3C8, AdjustPartFlagWord3)

int32_t FetchPartFlagWord3(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::fetch_part_word(script, actor_fields::part_flags3);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D488, FetchPartFlagWord3)

int32_t PutPartFlagWord4(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::put_part_word(script, actor_fields::part_flags4);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D51C, PutPartFlagWord4)

int32_t AdjustPartFlagWord4(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::adjust_part_word(script, actor_fields::part_flags4);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D5A4, AdjustPartFlagWord4)

int32_t SwitchPartBit24(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t on = args.next_int();
  // Only this one bit of the part's first flag word changes. It is the same word that
  // PutPartFlagWord replaces whole, so a later put can undo the switch.
  if (part)
    actor_fields::adjust(part.flags(), ActorPartRecord::kKeepsAppearance, on);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026ED20, SwitchPartBit24)

int32_t SwitchActorBit26(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t on = args.next_int();
  if (!actor)
    return kScriptDoneGoOn;
  // The two directions are not mirror images. Switching on sets kStatusAnims alone, while
  // switching off clears kStatusShown too, so switching off and on again does not bring
  // kStatusShown back.
  if (on != 0) {
    actor.flags() = actor.flags() | BattleActor::kStatusAnims;
  } else {
    actor.flags() = actor.flags() & ~(BattleActor::kStatusAnims | BattleActor::kStatusShown);
    // Runs after the flags are cleared, so the reset finds the actor already without both status
    // bits.
    call::reset_actor_palette_modes(rdram, actor);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F0EC, SwitchActorBit26)

// Only the clearing does anything: a non-zero switch leaves the actor as it is.
int32_t SwitchActorBit27(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t on = args.next_int();
  if (actor && on == 0) {
    // Leaves kStatusAnims set, unlike the switch-off branch of SwitchActorBit26, which drops both
    // bits.
    actor.flags() = actor.flags() & ~BattleActor::kStatusShown;
    call::reset_actor_palette_modes(rdram, actor);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F1A0, SwitchActorBit27)

int32_t EndActorTimedState(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  if (actor)
    call::clear_actor_timed_state(rdram, actor);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026D8EC, EndActorTimedState)

int32_t FetchOwnerActorId(guest::Rdram, ScriptInstance script, bool) {
  // Gives the id held by the script instance, without looking up an actor, so it yields a value
  // even if no actor has that id.
  ScriptArgs(script).next_var().set_int(script.ownerActorId());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026DE00, FetchOwnerActorId)

// The id is stored as resolved: -127 is not replaced here.
int32_t PutOwnerActorId(guest::Rdram, ScriptInstance script, bool) {
  // Later fetches of the owner id by this script see the new value. No check is made that an actor
  // with this id exists.
  script.ownerActorId() = ScriptArgs(script).next_int();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026DE28, PutOwnerActorId)

int32_t FetchActorPresence(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  // The output is written in both cases, so a script can use this call to test an id before it
  // relies on functions that leave their output untouched for a missing actor.
  args.next_var().set_int(actor ? 1 : 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026DE5C, FetchActorPresence)

int32_t FetchPartSpriteInstance(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const ScriptVar out = args.next_var();
  if (part)
    out.set_int(part.sprite_instance());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026DEF0, FetchPartSpriteInstance)

int32_t FetchPartSpriteWord(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const ScriptVar out = args.next_var();
  // The field is an unsigned word; the cast passes its bits through to the signed script variable
  // unchanged.
  if (part)
    out.set_int(static_cast<int32_t>(part.anim_result().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026DF88, FetchPartSpriteWord)

// Reads its two arguments and looks the actor up; nothing changes.
int32_t AcceptActorValue(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  args.next_actor();
  args.next_int();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E260, AcceptActorValue)

int32_t FetchDestinationDistance(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar out = args.next_var();
  if (!actor)
    return kScriptDoneGoOn;
  // The goal is that of the actor's main motion record, not of the alternative one.
  const Vec3f goal = actor.motion().goal();
  // Only x and z are passed, so a difference in height does not count: an actor straight above its
  // goal is at distance 0.
  const float distance = call::planar_distance(rdram, actor.position().x(), actor.position().z(), goal.x(), goal.z());
  // The cast cuts off the fraction, so 12.9 is stored as 12 and a result of 0 means closer than
  // one unit, not necessarily arrived.
  out.set_int(static_cast<int32_t>(distance));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E9FC, FetchDestinationDistance)

int32_t FetchActorStatusBits(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar out = args.next_var();
  if (actor)
    out.set_int(static_cast<int32_t>(actor_fields::status_bits(rdram, actor)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F230, FetchActorStatusBits)

int32_t FetchActorAttackBonus(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::fetch_actor_byte(script, actor_fields::attack_bonus);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026FC04, FetchActorAttackBonus)

int32_t FetchActorDefenseBonus(guest::Rdram, ScriptInstance script, bool) {
  return actor_fields::fetch_actor_byte(script, actor_fields::defence_bonus);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026FC6C, FetchActorDefenseBonus)

int32_t CopyActorBonuses(guest::Rdram, ScriptInstance script, bool) {
  // The source is named first and the target second; swapping them in a script would overwrite the
  // bonuses that were meant to be copied.
  BattleScriptArgs args(script);
  const BattleActor source = args.next_actor();
  const BattleActor target = args.next_actor();
  // Both actors must exist before anything is written, so the target never ends up with part of a
  // set.
  if (!source || !target)
    return kScriptDoneGoOn;
  // The five fields are copied as one group, overwriting what the target had, even with zeros.
  // status_bits reads the first four, so the target's matching status bits follow the source from
  // here on.
  target.boost_mark() = source.boost_mark();
  target.attack_bonus() = source.attack_bonus();
  target.defence_bonus() = source.defence_bonus();
  target.icon_group_d() = source.icon_group_d();
  target.bonus_companion() = source.bonus_companion();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80271160, CopyActorBonuses)

}  // namespace game
