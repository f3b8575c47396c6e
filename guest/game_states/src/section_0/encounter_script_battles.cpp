// The script functions with which room and enemy scripts set up a room's encounters,
// start battles against their own enemy, remove enemies and encounters, read the
// outcome and a few enemy values, and forward values to the battle set-up.

#include "calls/battle_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/game_data.h"
#include "data/game_states.h"
#include "encounter_loops.h"
#include "game_data/game_status.h"
#include "game_states/encounters.h"
#include "game_states/npc_record.h"
#include "recomp/main_section.h"
#include "script_interpreter/native.h"
#include "script_interpreter/suspension.h"

namespace game {

using namespace encounters;

namespace {

// The script's owner id is used directly as the guest address of an enemy record. Where a script
// may have no owner, has_owner must be checked first, because an id of -1 is not a record.
EnemyRecord owner_enemy(ScriptInstance script) {
  return EnemyRecord(script.rdram(), static_cast<guest::addr_t>(script.ownerActorId().get()));
}
bool has_owner(ScriptInstance script) { return script.ownerActorId() != -1; }

// The top script of the chain of parents that wait for the script.
ScriptInstance chain_top(ScriptInstance script) {
  while (script.waitingParent_ptr() != 0)
    script = script.waitingParent();
  return script;
}

// Starts a fresh argument reader, so the value goes into the script function's first argument. It
// suits only functions that take no input before their output variable.
int32_t store_out(ScriptInstance script, int32_t value) {
  ScriptArgs args(script);
  args.next_var().set_int(value);
  return kScriptDoneGoOn;
}

// Stages a touch encounter with the calling script's own enemy: it fills in the encounter status,
// suspends the owner's main and second scripts, locks the player and partner, runs the contact
// scripts and then hands over by changing the phase.
void start_script_battle_marked(guest::Rdram rdram, ScriptInstance script, int32_t song, uint8_t mark) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const EnemyRecord owner = owner_enemy(script);
  // The general resume comes before the owner's scripts are suspended below. In the other order it
  // could set them running again.
  call::resume_scripts_in_group(rdram, 0x1);
  status.contact_kind() = kContactTouch;
  owner.contact_kind() = kContactTouch;
  status.current_enemy() = owner.address();
  // An index past the end of the table is brought back to the last encounter: kRoomEncounters
  // itself would give kRoomEncounters - 1.
  const EncounterRecord encounter =
      status.encounter_at(std::min<int32_t>(owner.encounter_index(), kRoomEncounters - 1));
  status.first_strike() = 0;
  status.battle_mark() = mark;
  status.battle_song() = song;
  status.battle_song_pair() = -1;
  status.current_encounter() = encounter.address();
  // The slot's id is used only while the slot has a running script.
  if (owner.running(EnemySlot::Main) != 0)
    call::suspend_scripts_with_id(rdram, owner.id(EnemySlot::Main));
  if (owner.running(EnemySlot::Second) != 0)
    call::suspend_scripts_with_id(rdram, owner.id(EnemySlot::Second));
  call::player_begin_input_lock(rdram);
  call::partner_action_lock(rdram);
  // A `return` inside the lambda passes over one enemy and not the whole function. Enemies marked
  // kEnemyOnlyWhenCurrent take part only as the owner, and an enemy without a contact script has
  // nothing to start.
  for_each_slot(encounter, [&](int32_t, EnemyRecord enemy) {
    if ((enemy.flags() & kEnemyOnlyWhenCurrent) != 0 && enemy.address() != owner.address())
      return;
    if (enemy.source(EnemySlot::Contact) == 0)
      return;
    // Set before the script starts, so that a contact script calling ReadOwnEnemyContactKind finds
    // the touch value.
    enemy.contact_kind() = kContactTouch;
    start_enemy_script(rdram, enemy, EnemySlot::Contact, enemy.source(EnemySlot::Contact));
  });
  status.fade_amount() = 0;
  status.fade_visible() = 0;
  status.no_skip() = 1;
  // The phase changes last, when the status fields, locks and contact scripts that belong to the
  // battle entry are in place.
  set_encounter_phase(rdram, kPhaseBattleEntry);
}

}  // namespace

void start_script_battle(guest::Rdram rdram, ScriptInstance script, int32_t song) {
  start_script_battle_marked(rdram, script, song, 0);
}
GUEST_FUNCTION(guest::kMainSection, 0x800446B4, start_script_battle)

int32_t ChangeEncounterFlags(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The mask is taken raw because it is a bit pattern. The second argument chooses between setting
  // those bits and clearing them; the other flags keep their values.
  const uint32_t mask = static_cast<uint32_t>(args.next_raw());
  if (args.next_int() != 0)
    encounter_status(rdram).flags() |= mask;
  else
    encounter_status(rdram).flags() &= ~mask;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044180, ChangeEncounterFlags)

int32_t CheckEncounterBlocksActions(guest::Rdram rdram, ScriptInstance script, bool) {
  return store_out(script, call::encounter_blocks_actions(rdram));
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800441F0, CheckEncounterBlocksActions)

int32_t SetBattleSetupWord(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  call::set_battle_extra_word(rdram, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044238, SetBattleSetupWord)

int32_t RunDemoBattle(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  call::load_demo_battle(rdram, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044264, RunDemoBattle)

int32_t EncounterPlaceholder(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044290, EncounterPlaceholder)

int32_t SetUpRoomEncounters(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Scratch word 0 is the step: 0 makes the request and 1 waits for it. Moving to step 1 keeps
  // later calls from requesting the set-up again.
  if (isInitialCall)
    script.scratch(0) = 0;
  switch (script.scratch(0)) {
    case 0: {
      ScriptArgs args(script);
      const int32_t mode = args.next_int();
      const int32_t data = args.next_int();
      // Mode and room number are cut to signed bytes, so a mode of 255 would arrive as -1.
      call::request_encounter_setup(rdram, static_cast<int8_t>(mode), static_cast<int8_t>(game_status(rdram).room()),
                                    static_cast<guest::addr_t>(data));
      script.scratch(0) = 1;
      return kScriptBlocked;
    }
    case 1:
      // Any phase other than kPhaseSetup counts as finished, so the script goes on even if the
      // encounter has already moved further.
      return data::encounter_phase(rdram) == kPhaseSetup ? kScriptBlocked : kScriptDoneGoOn;
    default:
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044298, SetUpRoomEncounters)

int32_t RemoveEnemyByNpcId(guest::Rdram rdram, ScriptInstance script, bool) {
  // The id is noted on entry, because removing the enemy may stop the very script that is calling.
  // result_for_caller needs the id the caller had before that.
  const int32_t caller = script.scriptId();
  ScriptArgs args(script);
  int32_t id = args.next_int();
  int32_t result = kScriptDone;
  if (!has_owner(script)) {
    // The record found here is not used; the lookup that decides what is removed is the one
    // further down.
    call::find_enemy_by_npc_id(rdram, id);
  } else {
    const EnemyRecord owner = owner_enemy(script);
    // An id of -1 means the owner and reports the caller as ended without looking at its parents.
    if (id == -1) {
      id = owner.npc_id();
      result = kScriptEnded;
    } else if (id == owner.npc_id()) {
      // When the owner is named by its number, the caller counts as ended only if it descends from
      // the enemy's main script. The slot holds the address of the script at the top, so a child
      // script has to be traced up through its waiting parents before comparing.
      if (owner.running(EnemySlot::Main) == chain_top(script).address())
        result = kScriptEnded;
    } else {
      call::find_enemy_by_npc_id(rdram, id);
    }
  }
  // An id with no enemy removes nothing and is not an error at this point.
  if (const EnemyRecord enemy = call::find_enemy_by_npc_id_or_null(rdram, id))
    call::remove_enemy(rdram, enemy);
  return result_for_caller(rdram, caller, result);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044340, RemoveEnemyByNpcId)

int32_t RemoveEncounterByNpcId(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t caller = script.scriptId();
  ScriptArgs args(script);
  int32_t id = args.next_int();
  int32_t result = kScriptDone;
  // The owner check must come first, since the owner's record is read right after it. Unlike
  // RemoveEnemyByNpcId, both -1 and the owner's own number report the caller as ended, whichever
  // of the enemy's scripts it belongs to.
  if (has_owner(script) && (id == -1 || id == owner_enemy(script).npc_id())) {
    id = owner_enemy(script).npc_id();
    result = kScriptEnded;
  } else {
    call::find_enemy_by_npc_id(rdram, id);
  }
  if (const EnemyRecord enemy = call::find_enemy_by_npc_id_or_null(rdram, id))
    call::remove_encounter_of_enemy(rdram, enemy);
  return result_for_caller(rdram, caller, result);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044478, RemoveEncounterByNpcId)

int32_t ReadBattleOutcome(guest::Rdram rdram, ScriptInstance script, bool) {
  // The byte is widened with its sign, so a stored 0xFF reaches the script as -1 and not 255.
  return store_out(script, static_cast<int8_t>(encounter_status(rdram).battle_outcome()));
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004457C, ReadBattleOutcome)

int32_t ReadOwnEnemyWordC4(guest::Rdram, ScriptInstance script, bool) {
  return store_out(script, owner_enemy(script).aux_value());
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800445A8, ReadOwnEnemyWordC4)

int32_t ReadOwnEnemyWordC8(guest::Rdram, ScriptInstance script, bool) {
  return store_out(script, owner_enemy(script).main_value());
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800445D4, ReadOwnEnemyWordC8)

int32_t ReadOwnEnemyContactKind(guest::Rdram, ScriptInstance script, bool) {
  return store_out(script, static_cast<int8_t>(owner_enemy(script).contact_kind()));
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044600, ReadOwnEnemyContactKind)

int32_t SwitchToDefaultAfterBattleScript(guest::Rdram rdram, ScriptInstance script, bool) {
  // The owner and its character are looked up before the script is terminated, because the owner
  // is found through the script's record.
  const EnemyRecord owner = owner_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, owner.npc_id());
  call::terminate_script(rdram, script);
  // The character takes the enemy's animation 6 before the default after-battle script starts in
  // its slot.
  npc.animation() = static_cast<uint32_t>(owner.animation(6).get());
  start_enemy_script(rdram, owner, EnemySlot::AfterBattle, data::kDefaultAfterBattleScript);
  return kScriptEnded;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004462C, SwitchToDefaultAfterBattleScript)

int32_t StartScriptBattle(guest::Rdram rdram, ScriptInstance script, bool) {
  // Passes -1 in place of a song number; the battle mark is 0 on this path.
  call::start_script_battle(rdram, script, -1);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044840, StartScriptBattle)

int32_t StartScriptBattleWithSong(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  call::start_script_battle(rdram, script, args.next_int());
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044860, StartScriptBattleWithSong)

int32_t StartMarkedScriptBattle(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  start_script_battle_marked(rdram, script, args.next_int(), 1);
  return kScriptDone;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004489C, StartMarkedScriptBattle)

int32_t SetMarkedBattleSong(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Writes the mark and song without starting a battle. A later StartScriptBattle or
  // StartScriptBattleWithSong overwrites all three fields, so these values serve a battle that
  // begins another way.
  const EncounterStatusRecord status = encounter_status(rdram);
  status.battle_mark() = 1;
  status.battle_song() = args.next_int();
  status.battle_song_pair() = -1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044A38, SetMarkedBattleSong)

}  // namespace game
