#pragma once

// What the battle states share: the actors of the battle record, starting a script into
// one of an actor's slots with the actor's id as its owner, and asking whether it still
// runs.

#include "battle_core/battle_actor.h"
#include "battle_core/battle_record.h"
#include "battle_core/battle_states.h"
#include "calls/script_interpreter.h"
#include "script_interpreter/script_instance.h"

namespace game::battle_state_steps {

inline constexpr int32_t kEventScriptState = 0x20;  // the state an event script starts in

inline BattleActor player_actor(guest::Rdram rdram) { return BattleActor(rdram, battle_record(rdram).player_actor()); }
// A null view when the battle has no partner.
inline BattleActor partner_actor(guest::Rdram rdram) {
  return BattleActor(rdram, battle_record(rdram).partner_actor());
}
inline BattleActor enemy_actor(guest::Rdram rdram, int32_t slot) {
  return BattleActor(rdram, battle_record(rdram).enemy_actors(slot));
}

inline bool special_mode(guest::Rdram rdram) {
  return (battle_record(rdram).flags2() & BattleRecord::kSpecialMode) != 0;
}

inline bool script_id_live(guest::Rdram rdram, int32_t id) { return call::is_script_id_live(rdram, id) != 0; }

// Starts `source` at the states' priority into the actor's script slot `slot`.
inline ScriptInstance launch_actor_script(guest::Rdram rdram, BattleActor actor, int32_t slot, guest::addr_t source,
                                          int32_t owner) {
  const ScriptInstance script = call::launch_script(rdram, source, kBattleStateScriptPriority, 0);
  actor.script(slot) = script.address();
  actor.script_id(slot) = script.scriptId();
  script.ownerActorId() = owner;
  return script;
}

// The actor's phase script with `cue` handed to it, unless the actor has none.
inline void launch_phase_script(guest::Rdram rdram, BattleActor actor, int32_t owner, int8_t cue) {
  const guest::addr_t source = actor.script_source(BattleActor::kPhaseSlot);
  if (source == 0)
    return;
  battle_record(rdram).situation() = cue;
  launch_actor_script(rdram, actor, BattleActor::kPhaseSlot, source, owner);
}

// Whether the running script of a slot still runs; a slot found finished is cleared.
inline bool slot_script_runs(guest::Rdram rdram, BattleActor actor, int32_t slot) {
  if (actor.script(slot) != 0 && script_id_live(rdram, actor.script_id(slot)))
    return true;
  actor.script(slot) = 0;
  return false;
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

// Tests the script slot of every enemy in slot order, clearing the finished ones; true
// while any still runs.
inline bool enemy_scripts_run(guest::Rdram rdram, int32_t slot) {
  bool running = false;
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    if (const BattleActor enemy = enemy_actor(rdram, i); enemy && slot_script_runs(rdram, enemy, slot))
      running = true;
  return running;
}

// Clears `bits` of every enemy's actor flags.
inline void clear_enemy_flags(guest::Rdram rdram, uint32_t bits) {
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    if (const BattleActor enemy = enemy_actor(rdram, i))
      enemy.flags() &= ~bits;
}

// The enemies' turn order: every occupied slot, by descending turn priority (or, when
// `by_home_x` and the battle asks for it, by ascending home x); equal keys are never
// exchanged. The order's cursor goes back to its start.
void build_turn_order(guest::Rdram rdram, bool by_home_x);

// The low-HP abilities of a turn start: with HP below 2 the first, else with HP below 6
// the second, each marking its bit; never in special mode.
void apply_low_hp_abilities(guest::Rdram rdram);

}  // namespace game::battle_state_steps
