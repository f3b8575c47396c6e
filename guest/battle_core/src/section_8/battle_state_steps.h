#pragma once

// What the battle states share: the bits of the battle record's and the actors' flags they
// test and change, the actors of the battle record, starting a script into one of an
// actor's slots (with the action cue it reads and its owner) and the waits on it, the
// allies' walk past each other, the status display's turn count, the shared countdown and
// the fade of the battle music.

#include "battle_actors/actor_drawing.h"
#include "battle_core/battle_states.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"
#include "game_data/script_instance.h"

namespace game::battle_state_steps {

// Battle flags 1.
inline constexpr uint32_t kAllHpBarsShown = 0x2;
inline constexpr uint32_t kEventRemap = 0x20;  // a damage-over-time status struck
inline constexpr uint32_t kMoveRuns = 0x100;
inline constexpr uint32_t kAutoCommands = 0x1000;
inline constexpr uint32_t kHintWaits = 0x4000;
inline constexpr uint32_t kCommandOver = 0x10000;
inline constexpr uint32_t kPartnerActs = BattleRecord::kSecondControllerInput;  // the partner is the acting ally
inline constexpr uint32_t kGoOnWithScripts = 0x200000;                          // a move script lets the state go on
inline constexpr uint32_t kPlayerAnimsSwapped = 0x400000;
inline constexpr uint32_t kExtraActions = 0x4000000;
inline constexpr uint32_t kChainF = 0x10000000, kChainE = 0x20000000;  // keep the two chain counters
inline constexpr uint32_t kPartnerByte = 0x40000000;
// Battle flags 2: the turns used, the moves under way, the allies' turn marks.
inline constexpr uint32_t kPlayerTurnUsed = BattleRecord::kPlayerFaded;
inline constexpr uint32_t kPartnerTurnUsed = BattleRecord::kPartnerFaded;
inline constexpr uint32_t kPlayerMoves = 0x8;
inline constexpr uint32_t kPartnerMoves = 0x10;
inline constexpr uint32_t kAlliesTurnBits = 0x1E;
inline constexpr uint32_t kPartnerTurnStarts = BattleRecord::kPlayerNeverFaded;
inline constexpr uint32_t kKeepBonusAmount = 0x4000000;
// Actor flags: the two turn marks.
inline constexpr uint32_t kTurnMarks = BattleActor::kStatusAnims | BattleActor::kStatusShown;

inline constexpr int32_t kEventScriptState = 0x20;  // the state an event script starts in

// The action cues the states write before an actor's script starts.
namespace cue {
inline constexpr int8_t kMove = 0, kGuard = 6, kTurnEnd = 11, kPartnerPhase = 12, kEnemyPhase = 13, kBonusMove = 20,
                        kBonusTurnEnd = 21, kRecovery = 30;
}  // namespace cue

inline constexpr int32_t kStageView = 2;  // the camera preset between actions

// The states the turn and move states hand over to.
namespace state {
inline constexpr int32_t kBeginTurn = 5, kEndTurn = 6, kBeginPartnerTurn = 8, kEndAlliesTurn = 9, kSwitchToPlayer = 10,
                         kSwitchToPartner = 11, kPrepareMenu = 12, kChooseActingEnemy = 20, kAfterPlayerMove = 22,
                         kAfterPartnerMove = 23;
}  // namespace state

inline BattleActor player_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }
// A null view when the battle has no partner.
inline BattleActor partner_actor(guest::Rdram rdram) {
  return BattleActor(rdram, battle_record(rdram).partner_actor());
}
inline BattleActor enemy_actor(guest::Rdram rdram, int32_t slot) {
  return BattleActor(rdram, battle_record(rdram).enemy_actors(slot).get());
}

// Every present enemy, in slot order.
template <class F>
void for_each_enemy(guest::Rdram rdram, F&& f) {
  for (int32_t slot = 0; slot < BattleRecord::kEnemySlots; ++slot)
    if (const BattleActor enemy = enemy_actor(rdram, slot))
      f(enemy, slot);
}

inline bool special_mode(guest::Rdram rdram) {
  return (battle_record(rdram).flags2() & BattleRecord::kSpecialMode) != 0;
}

inline bool script_id_live(guest::Rdram rdram, int32_t id) { return call::is_script_id_live(rdram, id) != 0; }

// Whether the running script of a slot still runs; a slot found finished is cleared.
inline bool slot_script_runs(guest::Rdram rdram, BattleActor actor, int32_t slot) {
  if (actor.script(slot) != 0 && script_id_live(rdram, actor.script_id(slot)))
    return true;
  actor.script(slot) = 0;
  return false;
}

// Whether an actor with a source in `slot` still has that slot's script running (read by
// its id alone); a missing actor or one without a source runs none.
inline bool sourced_script_runs(guest::Rdram rdram, BattleActor actor, int32_t slot) {
  return actor && actor.script_source(slot) != 0 && script_id_live(rdram, actor.script_id(slot));
}

// Every enemy's script of one slot: the ended ones are cleared; true while any still runs.
inline bool enemy_scripts_run(guest::Rdram rdram, int32_t slot) {
  bool any = false;
  for_each_enemy(rdram, [&](BattleActor enemy, int32_t) { any = slot_script_runs(rdram, enemy, slot) || any; });
  return any;
}

// Starts `source` at the states' priority (10, no flags) into the actor's script slot
// `slot`, records it and its id there and names the owner.
inline ScriptInstance launch_actor_script(guest::Rdram rdram, BattleActor actor, int32_t slot, guest::addr_t source,
                                          int32_t owner) {
  const ScriptInstance script = call::launch_script(rdram, source, kBattleStateScriptPriority, 0);
  actor.script(slot) = script.address();
  actor.script_id(slot) = script.scriptId();
  script.ownerActorId() = owner;
  return script;
}

// The same with the action cue the script reads written first.
inline ScriptInstance launch_actor_script(guest::Rdram rdram, BattleActor actor, int32_t slot, guest::addr_t source,
                                          int8_t action_cue, int32_t owner) {
  battle_record(rdram).situation() = action_cue;
  return launch_actor_script(rdram, actor, slot, source, owner);
}

// Starts `source` at the states' priority as the battle's own running script, recorded with
// its id in the battle record.
inline ScriptInstance launch_battle_script(guest::Rdram rdram, guest::addr_t source) {
  const ScriptInstance script = call::launch_script(rdram, source, kBattleStateScriptPriority, 0);
  const BattleRecord battle = battle_record(rdram);
  battle.running_script() = script.address();
  battle.running_script_id() = script.scriptId();
  return script;
}

// The actor's phase script with `cue` handed to it, unless the actor has none.
inline void launch_phase_script(guest::Rdram rdram, BattleActor actor, int32_t owner, int8_t cue) {
  const guest::addr_t source = actor.script_source(BattleActor::kPhaseSlot);
  if (source != 0)
    launch_actor_script(rdram, actor, BattleActor::kPhaseSlot, source, cue, owner);
}

// The phase script of every enemy that has one, in slot order, owned by its slot.
inline void launch_enemy_phase_scripts(guest::Rdram rdram, int8_t cue) {
  for_each_enemy(
      rdram, [&](BattleActor enemy, int32_t slot) { launch_phase_script(rdram, enemy, actor_id::enemy(slot), cue); });
}

inline bool enemy_phase_scripts_live(guest::Rdram rdram) {
  bool any = false;
  for_each_enemy(rdram, [&](BattleActor enemy, int32_t) {
    any = any || sourced_script_runs(rdram, enemy, BattleActor::kPhaseSlot);
  });
  return any;
}

// Raises `event` on the actor: its event script starts (when it has one) with the actor as
// its owner.
inline void raise_event(guest::Rdram rdram, BattleActor actor, uint8_t event) {
  const guest::addr_t source = actor.script_source(BattleActor::kEventSlot);
  if (source == 0)
    return;
  actor.last_event() = event;
  const ScriptInstance script = call::launch_script(rdram, source, kBattleStateScriptPriority, kEventScriptState);
  actor.script(BattleActor::kEventSlot) = script.address();
  actor.script_id(BattleActor::kEventSlot) = script.scriptId();
  script.ownerActorId() = actor.id();
}

// Starts the actor's turn script with its owner's id; an actor without one starts none.
inline void start_turn_script(guest::Rdram rdram, BattleActor actor, int32_t owner) {
  const guest::addr_t source = actor.script_source(BattleActor::kTurnSlot);
  if (source != 0)
    launch_actor_script(rdram, actor, BattleActor::kTurnSlot, source, owner);
}

// Clears `bits` of every enemy's actor flags.
inline void clear_enemy_flags(guest::Rdram rdram, uint32_t bits) {
  for_each_enemy(rdram, [&](BattleActor enemy, int32_t) { enemy.flags() &= ~bits; });
}

// The turn mark that shows a status or an acting enemy taken off, the other put on.
inline void mark_waiting(BattleActor actor) {
  if (actor)
    actor.flags() = (actor.flags() & ~BattleActor::kStatusShown) | BattleActor::kStatusAnims;
}

// The turn count that an actor's status display shows. An actor without a display (or a
// display without its data) shows none.
inline void show_status_turns(guest::Rdram rdram, BattleActor actor, int32_t turns) {
  if (actor.status_display() == 0)
    return;
  const EffectObject display(rdram, actor.status_display());
  if (display.data() != 0)
    StatusDisplayData(rdram, display.data()).turn_count() = turns;
}

// Counts the shared countdown down a frame; true once it has run out.
inline bool state_timer_ran_out(guest::Rdram rdram) {
  if (data::btl_state_timer(rdram) > 0)
    data::btl_state_timer(rdram) -= 1;
  return data::btl_state_timer(rdram) <= 0;
}

// True while the shared countdown still runs, counting it down a frame; once it is 0 it
// stays there and the state goes on.
inline bool state_timer_runs(guest::Rdram rdram) {
  if (data::btl_state_timer(rdram) == 0)
    return false;
  data::btl_state_timer(rdram) -= 1;
  return true;
}

// The allies' walk past each other, four steps and a snap: the walker's movement record
// holds both goals (goal 1 at its +0, goal 2 at its goal), the frames left and the angle.
// The walker heads for goal 2 and the other ally for goal 1 by a share of what is left;
// the two sway 16 units apart in z on the sine of the angle, which turns by 90 degrees a
// frame. A walk that leads with the walker raises the walker's z and has both face the
// angle's opposite (the player's swap after its move, the partner's walk back after a
// win); the walk back at a turn's end lowers the walker's z and has both face the angle.
inline constexpr int16_t kWalkFrames = 4;
inline constexpr float kWalkSway = 16.0f, kWalkTurn = 90.0f;

enum class AllyWalk : bool { kWalkerLeads, kWalkerTrails };

inline void start_ally_walk(BattleActor walker, float goal1_x, float goal1_z, float goal2_x, float goal2_z) {
  const ActorMotion motion = walker.motion();
  motion.position().x() = goal1_x;
  motion.position().z() = goal1_z;
  motion.goal().x() = goal2_x;
  motion.goal().z() = goal2_z;
  motion.move_time() = kWalkFrames;
  motion.heading() = 0.0f;
}

// One frame of the walk; true on the frame that snaps both allies to their goals.
inline bool step_ally_walk(guest::Rdram rdram, BattleActor walker, BattleActor other, AllyWalk walk) {
  const bool leads = walk == AllyWalk::kWalkerLeads;
  const ActorMotion motion = walker.motion();
  const int16_t left = motion.move_time();
  const float angle = motion.heading();
  const Vec3f to_walker = motion.goal(), to_other = motion.position();
  const Vec3f at_walker = walker.position(), at_other = other.position();
  if (left != 0) {
    const float n = static_cast<float>(left);
    at_walker.x() += (to_walker.x() - at_walker.x()) / n;
    at_walker.z() += (to_walker.z() - at_walker.z()) / n;
    at_other.x() += (to_other.x() - at_other.x()) / n;
    at_other.z() += (to_other.z() - at_other.z()) / n;
  }
  const float sway = call::sine_radians(rdram, degrees_to_radians(angle)) * kWalkSway;
  at_walker.z() += leads ? sway : -sway;
  at_other.z() += leads ? -sway : sway;
  const float facing = call::wrap_angle_360(rdram, leads ? -angle : angle);
  walker.yaw() = facing;
  other.yaw() = facing;
  motion.heading() = angle + kWalkTurn;
  if (left != 0) {
    motion.move_time() = static_cast<int16_t>(left - 1);
    return false;
  }
  at_walker.x() = to_walker.x();
  at_walker.z() = to_walker.z();
  at_other.x() = to_other.x();
  at_other.z() = to_other.z();
  return true;
}

// An actor's home becomes where it stands.
inline void settle_home(BattleActor actor) {
  actor.home().x() = actor.position().x();
  actor.home().z() = actor.position().z();
}

// The battle's song fades out, unless the battle keeps its music playing.
inline void fade_out_music(guest::Rdram rdram) {
  if ((battle_record(rdram).flags2() & BattleRecord::kKeepMusic) == 0)
    call::music_set_song(rdram, 0, -1, 0, 1500, 8);
}

// The wait that closes a move: the acting ally's action script (unless a move script lets
// the state go on), its event script and the other ally's, every enemy's action and event
// scripts, then the hold count. True while the state must wait.
bool move_scripts_run(guest::Rdram rdram, BattleActor acting, BattleActor other);
// The first enemy with an inflicted status still to announce: the camera, the sound and
// the popup with that status's message; every enemy's mark cleared. False with none.
bool report_enemy_status(guest::Rdram rdram);
// After the status reports: once the popup is gone, the stage view and a countdown of 10.
bool popup_closed_then_view_stage(guest::Rdram rdram);

// The enemies' turn order: every occupied slot, by descending turn priority (or, when
// `by_home_x` and the battle asks for it, by ascending home x); equal keys are never
// exchanged. The order's cursor goes back to its start.
void build_turn_order(guest::Rdram rdram, bool by_home_x);

// The low-HP abilities of a turn start: with HP below 2 the first, else with HP below 6
// the second, each marking its bit; never in special mode.
void apply_low_hp_abilities(guest::Rdram rdram);

}  // namespace game::battle_state_steps
