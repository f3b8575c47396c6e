// The battle areas' small flag functions, one shared source of the areas that carry them.

#include "battle_shared_2/area_flag_functions.h"

#include <cstdio>

#include "calls/battle_actors.h"
#include "calls/script_interpreter.h"
#include "game_data/actor_blueprint.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/game_status.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

constexpr int32_t kAreaFlagSaveByte = 123;
constexpr int8_t kAreaFlagSaveByteLeast = 8;
// The pair is inverted against the script's argument: a nonzero argument stores 0 and a zero
// argument stores 4.
constexpr uint8_t kAreaFlagBlueprintSet = 0, kAreaFlagBlueprintClear = 4;
constexpr int8_t kAreaFlagFreeSlot = -1;
// These are the values handed back to the script, not slot contents, although kAreaFlagAllTaken
// and kAreaFlagFreeSlot are both -1.
constexpr int32_t kAreaFlagAllTaken = -1, kAreaFlagOneFree = 0;
constexpr uint8_t kAreaFlagStatusBit = 0x1;

}  // namespace

int32_t IsSaveByte123AtLeast8(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  // The answer starts at 0, so the test below writes only when it succeeds.
  script.localWords(0) = 0;
  // The save byte through the argument encoding, with no script.
  const int32_t word = ScriptArgWord::variable(VarSpace::SaveBytes, kAreaFlagSaveByte).word;
  // The comparison is signed and includes the limit: 8 answers 1, while 7 or a negative value
  // leaves 0.
  if (call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word) >= kAreaFlagSaveByteLeast)
    script.localWords(0) = 1;
  return kScriptDoneGoOn;
}

// Follows the script's owner id to its actor and writes through that actor's blueprint pointer, so
// the change lands in the blueprint and not in the actor's own record.
int32_t SetOwnBlueprintByte1D(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t value = args.next_int();
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  // Without its actor or blueprint there is no byte to set (the game would write into low
  // memory).
  if (!actor || actor.blueprint_ptr() == 0) {
    std::fprintf(stderr, "[WARN] Actor 0x%X has no blueprint: its byte +0x1D is not set\n",
                 static_cast<uint32_t>(script.ownerActorId()));
    // A missing blueprint still counts as done, so the script goes on and does not call again.
    return kScriptDoneGoOn;
  }
  actor.blueprint().remap_hammer_level() = value != 0 ? kAreaFlagBlueprintSet : kAreaFlagBlueprintClear;
  return kScriptDoneGoOn;
}

int32_t GetThreeSlotsTaken(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Taken raw because evt_store_int needs the encoded variable itself, not the value it holds.
  const int32_t out = args.next_raw();
  const BattleRecord battle = battle_record(rdram);
  int32_t value = kAreaFlagAllTaken;
  // Only -1 marks a slot free, so a countdown of 0 still counts as taken: 3, -1, 2 gives 0, but 3,
  // 0, 2 gives -1.
  if (battle.script_countdowns(0) == kAreaFlagFreeSlot || battle.script_countdowns(1) == kAreaFlagFreeSlot ||
      battle.script_countdowns(2) == kAreaFlagFreeSlot)
    value = kAreaFlagOneFree;
  call::evt_store_int(rdram, script, out, value);
  return kScriptDoneGoOn;
}

int32_t IgnoreArguments(guest::Rdram, const guest::NoCopyValues&, ScriptInstance, bool) { return kScriptDoneGoOn; }

int32_t GetStatusByteAABit0(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  script.localWords(0) = 0;
  // Only bit 0 counts: flags of 0x3 answer 1, flags of 0x2 answer 0.
  if ((game_status(rdram).battle_flags() & kAreaFlagStatusBit) != 0)
    script.localWords(0) = 1;
  return kScriptDoneGoOn;
}

// The record lies at the address given by the copy and holds one id, so a later call replaces the
// earlier actor.
int32_t RegisterOwnActorInAreaRecord(guest::Rdram rdram, const RegisterOwnActorInAreaRecordCopy& copy,
                                     ScriptInstance script, bool) {
  const AreaActorRecord record(rdram, copy.area_record);
  record.registered() = 1;
  record.actor_id() = script.ownerActorId();
  return kScriptDoneGoOn;
}

}  // namespace game
