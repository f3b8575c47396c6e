// The script functions with which enemy and room scripts start, restart, pause and
// re-point the scripts an enemy runs, read and write its variables and flags, and set
// a few encounter-wide values. An NPC-id argument of -1 names the calling script's own
// enemy.

#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "data/game_states.h"
#include "encounter_loops.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_states/encounters.h"
#include "game_states/enemy_ai.h"
#include "game_states/npc_record.h"
#include "guest/arith.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "player_movement/collision_probes.h"
#include "recomp/main_section.h"
#include "script_interpreter/native.h"
#include "script_interpreter/suspension.h"

namespace game {

using namespace encounters;

namespace {

GUEST_DATA(guest::kNoSection, 0x8010EF08, script_value_word, guest::Global<uint32_t>)

EnemyRecord owner_of(ScriptInstance script) {
  // Valid only for a script that an enemy owns, since the owner id is taken as the record's
  // address without a check.
  return EnemyRecord(script.rdram(), static_cast<guest::addr_t>(script.ownerActorId().get()));
}
// The enemy an NPC-id argument names.
EnemyRecord target_of(ScriptInstance script, int32_t npc_id) {
  // With -1 the calling script must have an owner. Any other number is looked up, even when it is
  // the owner's own.
  return npc_id == -1 ? owner_of(script) : call::find_enemy_by_npc_id(script.rdram(), npc_id);
}
// An enemy's slot holds the address of the script started for it. A function called from a child
// script has to climb to the top parent before it can tell which slot it runs under.
ScriptInstance chain_top(ScriptInstance script) {
  while (script.waitingParent_ptr() != 0)
    script = script.waitingParent();
  return script;
}
// The group is worked out from the flag when a script is launched: 10 for a passive enemy, 11 for
// the rest. Changing the flag later does not by itself move a script that is already running.
uint8_t group_of(EnemyRecord enemy) { return (enemy.flags() & kEnemyPassive) != 0 ? 10 : 11; }
// Stops by id, and does nothing for a slot without a running script.
void stop_slot(guest::Rdram rdram, EnemyRecord enemy, EnemySlot slot) {
  if (enemy.running(slot) != 0)
    call::stop_scripts_with_id(rdram, enemy.id(slot));
}

// The start functions' target: the owner when the id is its own (and then 255 when the
// calling script descends from the slot's running script), else the enemy with the id.
struct Target {
  EnemyRecord enemy;
  // The resolved number: -1 has already been replaced by the owner's id, so it can be stored in
  // the new script as it is.
  int32_t npc_id;
  // This must be worked out before the slot is stopped, because it reads the caller's chain of
  // parents and the slot's running script.
  bool ends_caller;
};
Target start_target(ScriptInstance script, int32_t npc_id, EnemySlot slot) {
  // The test for an owner guards the read of the owner's record. If enemy 3's second script
  // restarts the main script with -1, the result is enemy 3 with ends_caller false; from the main
  // script or one of its children, it is true.
  if (script.ownerActorId() != -1 && (npc_id == -1 || npc_id == owner_of(script).npc_id())) {
    const EnemyRecord owner = owner_of(script);
    return {owner, owner.npc_id(), owner.running(slot) == chain_top(script).address()};
  }
  // A script working on another enemy is not ended by the slot it restarts, as far as this check
  // goes; result_for_caller still has its say in the start functions.
  return {call::find_enemy_by_npc_id(script.rdram(), npc_id), npc_id, false};
}

// The new script gets its NPC id here, after the launch. Functions such as SetOwnEnemyFixedCentre
// find the character through that id.
ScriptInstance launch_for(guest::Rdram rdram, EnemyRecord enemy, EnemySlot slot, guest::addr_t source, int32_t npc_id,
                          uint8_t group) {
  const ScriptInstance started = start_enemy_script(rdram, enemy, slot, source, group);
  started.ownerNpcId() = npc_id;
  return started;
}

// Starts the slot again from the source stored in the enemy, so a source changed earlier by
// set_source takes effect here. The caller's id is noted before the stop, since the caller may be
// the script being stopped.
int32_t restart(ScriptInstance script, EnemySlot slot) {
  const guest::Rdram rdram = script.rdram();
  const int32_t caller = script.scriptId();
  ScriptArgs args(script);
  const EnemyRecord enemy = target_of(script, args.next_int());
  stop_slot(rdram, enemy, slot);
  if (slot == EnemySlot::Main)
    enemy.main_value() = 100;
  launch_for(rdram, enemy, slot, enemy.source(slot), enemy.npc_id(), group_of(enemy));
  return result_for_caller(rdram, caller, kScriptDoneGoOn);
}

// Zero suspends and any other value resumes. A slot without a running script is left alone, and
// the request is not remembered for a script started later.
int32_t set_active(ScriptInstance script, EnemySlot slot) {
  const guest::Rdram rdram = script.rdram();
  ScriptArgs args(script);
  const EnemyRecord enemy = target_of(script, args.next_int());
  const bool active = args.next_int() != 0;
  if (enemy.running(slot) != 0) {
    if (active)
      call::resume_scripts_with_id(rdram, enemy.id(slot));
    else
      call::suspend_scripts_with_id(rdram, enemy.id(slot));
  }
  return kScriptDoneGoOn;
}

// Changes what the slot will run next and starts nothing. Without stop_running, a script already
// in the slot carries on with its old source until it ends or is restarted.
int32_t set_source(ScriptInstance script, EnemySlot slot, bool stop_running) {
  ScriptArgs args(script);
  const EnemyRecord enemy = target_of(script, args.next_int());
  // The address is read before the stop, because the stop may reach the calling script itself.
  const guest::addr_t source = args.next_address();
  if (stop_running)
    stop_slot(script.rdram(), enemy, slot);
  enemy.source(slot) = source;
  return kScriptDoneGoOn;
}

// An index from a script into the enemy's 16 variables or its 16 animation ids: a
// write past them changes nothing and a read gives 0.
bool var_index_ok(int32_t index) { return index >= 0 && index < 16; }

// Takes the caller's argument reader by reference, so the output goes to the argument after those
// already read. In GetOwnEnemyVar that is the second one, after the index.
int32_t store_out(ScriptArgs& args, int32_t value) {
  args.next_var().set_int(value);
  return kScriptDoneGoOn;
}

void set_flag_bits(EnemyRecord enemy, uint32_t bits, bool on) {
  if (on)
    enemy.flags() |= bits;
  else
    enemy.flags() &= ~bits;
}

}  // namespace

int32_t StartEnemyMainScript(guest::Rdram rdram, ScriptInstance script, bool) {
  // The caller's id is kept from before the stop, for the check at the end of whether it is still
  // the same script.
  const int32_t caller = script.scriptId();
  ScriptArgs args(script);
  const int32_t npc_id = args.next_int();
  const guest::addr_t source = args.next_address();
  // The target and its group are settled while the old script is still in place. Stopping first
  // could take away the caller's chain, from which ends_caller is worked out.
  const Target t = start_target(script, npc_id, EnemySlot::Main);
  const uint8_t group = group_of(t.enemy);
  stop_slot(rdram, t.enemy, EnemySlot::Main);
  t.enemy.main_value() = 100;
  // Storing the source lets RestartEnemyMainScript start this same script again later.
  t.enemy.source(EnemySlot::Main) = source;
  launch_for(rdram, t.enemy, EnemySlot::Main, source, t.npc_id, group);
  // A caller that ran under the replaced script reports that it has ended, so that it does not go
  // on beside its replacement. For other callers, result_for_caller decides from the id noted on
  // entry.
  return t.ends_caller ? kScriptEnded : result_for_caller(rdram, caller, kScriptDoneGoOn);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044A78, StartEnemyMainScript)

int32_t SetEnemyMainScriptSource(guest::Rdram, ScriptInstance script, bool) {
  // A main script that is running is not disturbed; the new source is used at the next restart.
  return set_source(script, EnemySlot::Main, false);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044BAC, SetEnemyMainScriptSource)

int32_t RestartEnemyMainScript(guest::Rdram, ScriptInstance script, bool) { return restart(script, EnemySlot::Main); }
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044C2C, RestartEnemyMainScript)

int32_t SetEnemyMainScriptActive(guest::Rdram, ScriptInstance script, bool) {
  return set_active(script, EnemySlot::Main);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044CF0, SetEnemyMainScriptActive)

int32_t StartEnemySecondScript(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t caller = script.scriptId();
  ScriptArgs args(script);
  const int32_t npc_id = args.next_int();
  const guest::addr_t source = args.next_address();
  const Target t = start_target(script, npc_id, EnemySlot::Second);
  stop_slot(rdram, t.enemy, EnemySlot::Second);
  // A source of 0 only stops the slot. The stored source stays, so RestartEnemySecondScript can
  // still bring the old script back.
  if (source != 0) {
    t.enemy.source(EnemySlot::Second) = source;
    // The new script joins the caller's group, where the main script would get 10 or 11 from the
    // enemy's passive flag.
    launch_for(rdram, t.enemy, EnemySlot::Second, source, t.npc_id, script.groupMask());
  }
  return t.ends_caller ? kScriptEnded : result_for_caller(rdram, caller, kScriptDoneGoOn);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044DA4, StartEnemySecondScript)

int32_t SetEnemySecondScriptSource(guest::Rdram, ScriptInstance script, bool) {
  return set_source(script, EnemySlot::Second, false);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044EB8, SetEnemySecondScriptSource)

int32_t RestartEnemySecondScript(guest::Rdram, ScriptInstance script, bool) {
  // A restart picks group 10 or 11 from the passive flag, so the second script may end up in
  // another group than the one StartEnemySecondScript gave it. The enemy's main_value is left as
  // it is.
  return restart(script, EnemySlot::Second);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044F38, RestartEnemySecondScript)

int32_t SetEnemySecondScriptActive(guest::Rdram, ScriptInstance script, bool) {
  return set_active(script, EnemySlot::Second);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80044FF0, SetEnemySecondScriptActive)

int32_t SetEnemyTalkScriptSource(guest::Rdram, ScriptInstance script, bool) {
  // A talk script in progress is stopped before its source changes; the contact slot below is
  // treated in the same way.
  return set_source(script, EnemySlot::Talk, true);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800450A4, SetEnemyTalkScriptSource)

int32_t SetEnemyContactScriptSource(guest::Rdram, ScriptInstance script, bool) {
  return set_source(script, EnemySlot::Contact, true);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045140, SetEnemyContactScriptSource)

int32_t SetEnemyAfterBattleScriptSource(guest::Rdram, ScriptInstance script, bool) {
  // Unlike the talk and contact slots, an after-battle script in progress is allowed to continue.
  return set_source(script, EnemySlot::AfterBattle, false);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800451DC, SetEnemyAfterBattleScriptSource)

int32_t SetOwnEnemyVar(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  const int32_t value = args.next_int();
  if (var_index_ok(index))
    owner_of(script).vars(index) = value;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004525C, SetOwnEnemyVar)

int32_t GetOwnEnemyVar(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  return store_out(args, var_index_ok(index) ? owner_of(script).vars(index).get() : 0);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800452C0, GetOwnEnemyVar)

int32_t SetEnemyVarByNpcId(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EnemyRecord enemy = target_of(script, args.next_int());
  const int32_t index = args.next_int();
  const int32_t value = args.next_int();
  if (var_index_ok(index))
    enemy.vars(index) = value;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045320, SetEnemyVarByNpcId)

int32_t GetEnemyVarByNpcId(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EnemyRecord enemy = target_of(script, args.next_int());
  const int32_t index = args.next_int();
  return store_out(args, var_index_ok(index) ? enemy.vars(index).get() : 0);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800453BC, GetEnemyVarByNpcId)

int32_t SetOwnNpcRotation(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, owner_of(script).npc_id());
  // The angles come as whole numbers in the order x, y, z, each read in a statement of its own so
  // that the order is fixed.
  npc.rotation().x() = static_cast<float>(args.next_int());
  npc.rotation().y() = static_cast<float>(args.next_int());
  npc.rotation().z() = static_cast<float>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004545C, SetOwnNpcRotation)

int32_t SetOwnEnemyFlags(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Replaces the whole word: flags absent from the argument are cleared. SetOwnEnemyFlagBits
  // changes chosen bits and keeps the rest.
  owner_of(script).flags() = static_cast<uint32_t>(args.next_raw());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004550C, SetOwnEnemyFlags)

int32_t SetOwnEnemyFlagBits(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The bits are read into a variable first because the on/off argument follows them, and reads
  // inside one call's argument list have no fixed order.
  const uint32_t bits = static_cast<uint32_t>(args.next_raw());
  set_flag_bits(owner_of(script), bits, args.next_int() != 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045524, SetOwnEnemyFlagBits)

int32_t SetOwnEnemyFixedCentre(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EnemyRecord enemy = owner_of(script);
  // The character is found through the script's own NPC id, which launch_for fills in, and not
  // through the enemy record.
  const NpcRecord npc = call::find_npc_by_id(rdram, script.ownerNpcId());
  // The switch is stored and the position is recorded in either case, so even a call that turns
  // the centre off overwrites the old coordinates.
  enemy.fixed_centre_on() = static_cast<uint8_t>(args.next_int());
  // Fractions are cut off towards zero and the result is kept in 16 bits, so 12.9 becomes 12 and
  // -12.9 becomes -12. Coordinates must lie between -32768 and 32767 to survive this.
  enemy.fixed_centre(0) = static_cast<int16_t>(guest::trunc_w(npc.pos().x().get()));
  enemy.fixed_centre(1) = static_cast<int16_t>(guest::trunc_w(npc.pos().y().get()));
  enemy.fixed_centre(2) = static_cast<int16_t>(guest::trunc_w(npc.pos().z().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045580, SetOwnEnemyFixedCentre)

int32_t GetOwnEnemyNpcId(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  return store_out(args, owner_of(script).npc_id());
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045614, GetOwnEnemyNpcId)

int32_t ClearAllDefeatFlags(guest::Rdram rdram, ScriptInstance, bool) {
  // Walks the rows as one flat run of words, so the defeat record of every row is cleared and not
  // just the current room's.
  for (int32_t i = 0; i < kDefeatRows * kDefeatWordsPerRow; ++i)
    encounter_status(rdram).defeat_words(i) = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045640, ClearAllDefeatFlags)

int32_t SetEnemyFlagBitsByNpcId(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EnemyRecord enemy = target_of(script, args.next_int());
  const uint32_t bits = static_cast<uint32_t>(args.next_raw());
  set_flag_bits(enemy, bits, args.next_int() != 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045688, SetEnemyFlagBitsByNpcId)

int32_t EncounterNop(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004572C, EncounterNop)

int32_t GetOwnEnemyAnimation(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  // The variables' range check is reused because an enemy has 16 animation ids as well.
  return store_out(args, var_index_ok(index) ? owner_of(script).animation(index).get() : 0);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045734, GetOwnEnemyAnimation)

int32_t StoreScriptValueToGlobal(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The cast keeps the bit pattern: a script value of -1 is stored as 0xFFFFFFFF.
  data::script_value_word(rdram) = static_cast<uint32_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045798, StoreScriptValueToGlobal)

int32_t SetOwnEnemyBattleByte(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Only the low 8 bits are kept, so 256 would be stored as 0.
  owner_of(script).battle_byte() = static_cast<uint8_t>(args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800457C4, SetOwnEnemyBattleByte)

int32_t SetEncounterNoSkip(guest::Rdram rdram, ScriptInstance, bool) {
  encounter_status(rdram).no_skip() = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800457F8, SetEncounterNoSkip)

int32_t GetEncounterStrikeKind(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  return store_out(args, encounter_status(rdram).strike_kind());
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x8004580C, GetEncounterStrikeKind)

int32_t PlayEnemySoundAtNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // All three arguments are read before the null test. When the reference resolves to no
  // character, the sound is simply not played.
  const guest::addr_t npc = call::resolve_script_npc(rdram, script, args.next_int());
  const int32_t sound = args.next_int();
  const uint32_t flags = static_cast<uint32_t>(args.next_int());
  if (npc != 0)
    call::enemy_ai_play_sound(rdram, NpcRecord(rdram, npc), sound, flags);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045838, PlayEnemySoundAtNpc)

int32_t GetOwnEnemySettingsFlag(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The script receives the masked bit in its place in the word and should test it for non-zero,
  // not compare it with 1.
  return store_out(args, EnemySettingsRecord(rdram, owner_of(script).settings()).ai_flags() & kAiSettingsFlag8);
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x800458CC, GetOwnEnemySettingsFlag)

int32_t ResetOwnEnemyAi(guest::Rdram rdram, ScriptInstance script, bool) {
  const EnemyRecord enemy = owner_of(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const int32_t value = args.next_int();
  // The restart flag is set whatever the argument is. Only an argument of 0 goes on to reset the
  // animation, show the effect and put the character back on the floor.
  enemy.ai_flags() |= kEnemyAiRestartWaiting;
  if (value == 0) {
    if ((enemy.ai_flags() & kEnemyAiNoResetAnimation) == 0)
      npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
    // The enemy's own flags can decline the animation and the emote separately. The effect call
    // needs a guest address for its last argument, so four bytes are borrowed from a guest stack
    // frame; their content is not used afterwards.
    if ((enemy.ai_flags() & kEnemyAiNoResetEmote) == 0) {
      guest::Frame frame(rdram);
      const guest::addr_t out = frame.bytes(4);
      effects::spawn_effect_10(rdram, 2, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 0.0f,
                               -20.0f, 40, out);
    }
    // True when bits 0x800 and 0x008 are set and 0x200 is clear: 0x808 passes, while 0xA08 and
    // 0x800 do not.
    if ((npc.flags() & 0xA08) == 0x808) {
      guest::Frame frame(rdram);
      // The floor test takes its values by address, so they need room in guest memory. The word
      // for y serves both ways: it carries the starting height in and the floor height out.
      const guest::addr_t x = frame.bytes(4), y = frame.bytes(4), z = frame.bytes(4), depth = frame.bytes(4);
      guest::store<float>(rdram, x, npc.pos().x());
      // The probe starts at the top of the character, not at its feet. With y = 10 and a collision
      // height of 24 it starts at 34, with a depth of 100.
      guest::store<float>(rdram, y, npc.pos().y() + static_cast<float>(npc.collision_height()));
      guest::store<float>(rdram, z, npc.pos().z());
      guest::store<float>(rdram, depth, 100.0f);
      // The character is moved only when a floor is found; otherwise it keeps its height.
      if (call::test_floor_two_rays(rdram, npc.collision_mask(), x, y, z, depth) != 0)
        npc.pos().y() = guest::load<float>(rdram, y);
      // Cleared after a miss as well as a hit, so floor handling comes back in both cases.
      npc.flags() &= ~kNpcNoFloorHandling;
    }
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045900, ResetOwnEnemyAi)

int32_t SetEnemyExtraWord(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The id goes straight to the lookup without target_of, so -1 is not exchanged here for the
  // caller's own enemy.
  const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, args.next_int());
  enemy.extra_word() = args.next_int();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80045A58, SetEnemyExtraWord)

}  // namespace game
