/*
 * Gives battle scripts read and write access to single properties of actors and their parts, such
 * as health, sizes, tables and targets. Most commands take their arguments in script order, look
 * up the actor or part, and do nothing when it is missing, leaving an output variable as it was.
 * The simple ones share two templates, one that reads an actor value into a variable and one that
 * stores a word in a part, with a small accessor as the template argument. Each command finishes
 * within its call and keeps no state in the script.
 */
#include "battle_damage/actor_properties.h"

#include "battle_actors/part_appearance.h"
#include "battle_script_api/actor_fields.h"
#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"
#include "calls/hud_sprites.h"
#include "game_data/battle_record.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"

namespace game {

namespace actor_properties {

// Raised in the battle record's first flag word with an or, so raising it twice changes nothing
// more.
constexpr uint32_t kBattleFlag200000 = 0x200000;
// A size of 24 gives scale 1.0, 36 gives 1.5 and 12 gives 0.5.
constexpr double kSizePerScale = 24.0;
// A full health bar is 25 steps; the fill is stored in these units and not in HP.
constexpr int32_t kHealthBarSteps = 25;
// Aiming at an actor through a script names this part of the target, as the script has no argument
// for another.
constexpr int8_t kAimedPart = 1;

// An actor argument and an output variable: out := what `Read` gives for the actor.
template <int32_t (*Read)(BattleActor)>
int32_t read_into(ScriptInstance script) {
  // The output variable is taken even when the actor is missing; only the write to it is skipped,
  // so a script that needs a known result must set the variable beforehand.
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar out = args.next_var();
  if (actor)
    out.set_int(Read(actor));
  return kScriptDoneGoOn;
}

// An actor argument, a part argument and one value that `Write` stores in the part.
template <void (*Write)(ActorPartRecord, int32_t)>
int32_t write_part(ScriptInstance script) {
  // Only the part is tested below, so this relies on the part lookup giving a null view for a
  // missing actor. The value is read in either case.
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t value = args.next_int();
  if (part)
    Write(part, value);
  return kScriptDoneGoOn;
}

// The byte is widened with its sign, so a stored 0xFF reaches the script as -1 and not 255.
int32_t event_code(BattleActor a) { return static_cast<int8_t>(a.last_event().get()); }
int32_t health_cap(BattleActor a) { return a.max_hp(); }
// Signed in the same way as the event code: 0x80 reads as -128.
int32_t byte_208(BattleActor a) { return static_cast<int8_t>(a.encounter_byte().get()); }
int32_t blueprint_kind(BattleActor a) { return a.blueprint().type(); }
int32_t actor_kind(BattleActor a) { return a.type(); }
int32_t last_damage(BattleActor a) { return a.last_damage(); }

// The script's word is a guest address; the cast to unsigned keeps all 32 bits, including a set
// top bit.
void defense_table(ActorPartRecord p, int32_t v) { p.defence_table() = static_cast<uint32_t>(v); }
void sprite_data(ActorPartRecord p, int32_t v) { p.anim_table() = static_cast<uint32_t>(v); }
// Only the low 16 bits are kept, so values outside -32768 to 32767 do not survive.
void half_70(ActorPartRecord p, int32_t v) { p.target_word() = static_cast<int16_t>(v); }

// The size byte divided in double precision and kept as f32.
float scale_of_size(uint8_t size) { return static_cast<float>(static_cast<double>(size) / kSizePerScale); }

// The keep marker is compared with the whole word before it is cut to a byte. Other values keep
// their low 8 bits, so 300 would be stored as 44.
void keep_or_set(guest::Field<uint8_t> byte, int32_t value) {
  if (value != kKeepSize)
    byte = static_cast<uint8_t>(value);
}

}  // namespace actor_properties

using namespace actor_properties;

int32_t ReadActorEventCode(guest::Rdram, ScriptInstance script, bool) { return read_into<event_code>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027C4E0, ReadActorEventCode)

// The target id is a value as it stands (-127 is not the caller's actor here).
int32_t AimActorAtActor(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t target = args.next_int();
  if (actor) {
    // The id is stored unresolved and unchecked: no actor has to exist under it when this runs.
    actor.target_actor() = static_cast<int16_t>(target);
    actor.target_part() = kAimedPart;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027C548, AimActorAtActor)

// The HP byte is written before it is held to the maximum; an actor with no maximum has
// no fraction to show, and is left as it was.
int32_t AssignEnemyHealth(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t hp = args.next_int();
  // The test for a zero maximum also guards the division below.
  if (!actor || actor.max_hp() == 0)
    return kScriptDoneGoOn;
  // HP is a signed byte, so the script's value has to fit in -128 to 127. The comparison with the
  // maximum reads the stored byte, not the script's word.
  actor.hp() = static_cast<int8_t>(hp);
  if (actor.max_hp() < actor.hp())
    actor.hp() = actor.max_hp().get();
  // The product is made before the whole-number division, which drops the remainder: 7 of 10 HP
  // gives 175 / 10 = 17 steps, and full HP gives 25. Dividing first would give 0 for anything
  // below the maximum.
  actor.hp_bar_fill() = static_cast<int8_t>(actor.hp() * kHealthBarSteps / actor.max_hp());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027C5C8, AssignEnemyHealth)

int32_t ReadActorHealth(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  // The id is kept, not just the actor, because its class decides where the health is found.
  const int32_t id = args.next_actor_id();
  const ScriptVar out = args.next_var();
  const BattleActor actor = call::actor_from_id(rdram, id);
  // The player's health comes from the player stats and the partner's is a fixed number, so both
  // are answered without looking at the actor. Any other class reads its own record, and a missing
  // actor leaves the variable untouched.
  switch (actor_id::actor_class(id)) {
    case actor_id::kPlayer:
      out.set_int(player_stats(rdram).hp());
      break;
    case actor_id::kPartner:
      out.set_int(kPartnerShownHealth);
      break;
    default:
      if (actor)
        out.set_int(actor.hp());
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027C6A0, ReadActorHealth)

int32_t ReadActorHealthCap(guest::Rdram, ScriptInstance script, bool) { return read_into<health_cap>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027C748, ReadActorHealthCap)

int32_t AssignPartDefenseTable(guest::Rdram, ScriptInstance script, bool) { return write_part<defense_table>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027CA74, AssignPartDefenseTable)

int32_t AssignActorStatusTable(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  // The table is passed by address and not copied here, so its contents must remain valid for as
  // long as the actor uses it.
  const int32_t table = args.next_int();
  if (actor)
    actor.status_table() = static_cast<uint32_t>(table);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027CB08, AssignActorStatusTable)

int32_t AssignPartSpriteData(guest::Rdram, ScriptInstance script, bool) { return write_part<sprite_data>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027CB7C, AssignPartSpriteData)

// Its four words are read and the part looked up; nothing is kept.
int32_t IgnorePartSetting(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  args.next_part(actor);
  args.next_int();
  args.next_int();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027CC10, IgnorePartSetting)

int32_t StartActorTimedState(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = BattleScriptArgs(script).next_actor();
  if (actor)
    call::set_actor_timed_state(rdram, actor);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D2D8, StartActorTimedState)

// The damage code's copy of the battle script API's function of the same name.
int32_t EndActorTimedStateTwin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // The initial-call flag and the result are handed through unchanged, so this behaves as the
  // shared command does even if that one takes several calls.
  return call::EndActorTimedState(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D32C, EndActorTimedStateTwin)

int32_t AssignPartTargetOffset(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t x = args.next_int();
  const int32_t y = args.next_int();
  if (part) {
    // Index 0 is the x offset and index 1 the y offset, each cut to a signed 16-bit number.
    part.aim_offset(0) = static_cast<int16_t>(x);
    part.aim_offset(1) = static_cast<int16_t>(y);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D380, AssignPartTargetOffset)

int32_t AssignPartHalf70(guest::Rdram, ScriptInstance script, bool) { return write_part<half_70>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D434, AssignPartHalf70)

int32_t AssignPartBytes75(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t a = args.next_int();
  const int32_t b = args.next_int();
  if (part) {
    // Both values are cut to their low byte and stored unsigned, so -1 is kept as 255.
    part.extra(0) = static_cast<uint8_t>(a);
    part.extra(1) = static_cast<uint8_t>(b);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D4C8, AssignPartBytes75)

int32_t ReadActorByte208(guest::Rdram, ScriptInstance script, bool) { return read_into<byte_208>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D75C, ReadActorByte208)

int32_t ReadEncounterByte5(guest::Rdram rdram, ScriptInstance script, bool) {
  // This command has no actor argument, so the plain argument reader is enough; the output
  // variable is its first word. The byte is widened with its sign.
  ScriptArgs(script).next_var().set_int(static_cast<int8_t>(encounter_status(rdram).contact_kind().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D7C4, ReadEncounterByte5)

int32_t RaiseBattleFlag200000Again(guest::Rdram rdram, ScriptInstance, bool) {
  battle_record(rdram).flags1() |= kBattleFlag200000;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D7F0, RaiseBattleFlag200000Again)

// The scale follows the second size byte, whether or not it changed.
int32_t ResizeActor(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t a = args.next_int();
  const int32_t b = args.next_int();
  if (!actor)
    return kScriptDoneGoOn;
  // The first word goes to the y size and the second to the x size. Passing the keep marker and
  // then 36 leaves y alone and sets x to 36.
  keep_or_set(actor.size_y(), a);
  keep_or_set(actor.size_x(), b);
  // The size is read back from the record, so a kept size still gives the right scale and the
  // marker itself never enters the division.
  actor.shadow_size() = scale_of_size(actor.size_x());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D810, ResizeActor)

int32_t ReadActorDimensions(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ScriptVar first = args.next_var();
  const ScriptVar second = args.next_var();
  if (actor) {
    // The order is y and then x, the same as in `ResizeActor`, so two values read here can be
    // passed back there unchanged.
    first.set_int(actor.size_y());
    second.set_int(actor.size_x());
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D8E0, ReadActorDimensions)

int32_t ResizePart(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  const int32_t a = args.next_int();
  const int32_t b = args.next_int();
  if (!part)
    return kScriptDoneGoOn;
  // Parts follow the same rules as whole actors: y first, the marker keeps a size, and the scale
  // comes from the x size as stored.
  keep_or_set(part.size_y(), a);
  keep_or_set(part.size_x(), b);
  part.shadow_size() = scale_of_size(part.size_x());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027D970, ResizePart)

int32_t ReadActorBlueprintKind(guest::Rdram, ScriptInstance script, bool) { return read_into<blueprint_kind>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027DA68, ReadActorBlueprintKind)

int32_t ReadActorKind(guest::Rdram, ScriptInstance script, bool) { return read_into<actor_kind>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027DAD4, ReadActorKind)

int32_t ReadActorLastDamage(guest::Rdram, ScriptInstance script, bool) { return read_into<last_damage>(script); }
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027DB3C, ReadActorLastDamage)

// Zero also takes the sprite's image effect off every part that has sprite data, and then
// the part image effect (the colour cycling and the other modes of the parts' render
// records) off the actor; the parts' palette adjustments stay.
int32_t AssignActorByte220(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t value = args.next_int();
  if (!actor)
    return kScriptDoneGoOn;
  actor.boost_mark() = static_cast<uint8_t>(value);
  // A nonzero value only sets the byte; no effect is started here.
  if (value != 0)
    return kScriptDoneGoOn;
  // The parts form a chain that ends in a null view. The sprite effects are cleared part by part,
  // and the call after the loop then covers the actor once.
  for (ActorPartRecord part = actor.first_part(); part; part = part.next_part())
    if (part.anim_table() != 0)
      call::npc_sprite_apply_imgfx_simple(rdram, part.sprite_instance(), 0, 0, 0, 0, 0, 0);
  call::apply_image_effect_to_actor(rdram, actor, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027DBA4, AssignActorByte220)

// The actor word is read (and resolved) and plays no part.
int32_t ReadStatusInflicted(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  args.next_actor_id();
  // The result belongs to the battle as a whole, so it is the same whichever actor the script
  // names.
  args.next_var().set_int(static_cast<int8_t>(battle_record(rdram).status_inflicted().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027DC68, ReadStatusInflicted)

}  // namespace game
