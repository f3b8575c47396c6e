#pragma once

// The walks over a room's enemies that every encounter phase makes, and the start of a
// script for an enemy. The counts come from the room's data: a walk never reads past the
// 24 encounter pointers or the 16 enemy slots of an encounter, whatever a count says.

#include <algorithm>

#include "calls/script_interpreter.h"
#include "game_data/encounter_records.h"
#include "script_interpreter/lifecycle.h"
#include "script_interpreter/script_tables.h"

namespace game::encounters {

inline int32_t encounter_count(guest::Rdram rdram) {
  return std::clamp<int32_t>(encounter_status(rdram).encounter_count(), 0, kRoomEncounters);
}
inline int32_t slot_count(EncounterRecord encounter) {
  return std::clamp<int32_t>(encounter.count(), 0, kEncounterSlots);
}

// Visits every enemy of every encounter in order, null encounters and empty slots
// skipped; fn(encounter, slot, enemy) returns true to stop the walk.
template <class F>
bool for_each_enemy(guest::Rdram rdram, F fn) {
  const EncounterStatusRecord status = encounter_status(rdram);
  for (int32_t i = 0; i < encounter_count(rdram); ++i) {
    const EncounterRecord encounter = status.encounter_at(i);
    if (!encounter)
      continue;
    for (int32_t k = 0; k < slot_count(encounter); ++k) {
      const EnemyRecord enemy = encounter.enemy_at(k);
      if (enemy && fn(encounter, k, enemy))
        return true;
    }
  }
  return false;
}

// Visits the enemies of one encounter in slot order, empty slots skipped.
template <class F>
void for_each_slot(EncounterRecord encounter, F fn) {
  for (int32_t k = 0; k < slot_count(encounter); ++k) {
    const EnemyRecord enemy = encounter.enemy_at(k);
    if (enemy)
      fn(k, enemy);
  }
}

// The current encounter's enemies as the contact and battle phases take them: disabled
// enemies left out, an only-when-current enemy only when it is the current enemy.
template <class F>
void for_each_current_member(guest::Rdram rdram, F fn) {
  const EncounterStatusRecord status = encounter_status(rdram);
  for_each_slot(status.current_encounter_record(), [&](int32_t k, EnemyRecord enemy) {
    if ((enemy.flags() & kEnemyDisabled) != 0)
      return;
    if ((enemy.flags() & kEnemyOnlyWhenCurrent) != 0 && enemy.address() != status.current_enemy())
      return;
    fn(k, enemy);
  });
}

// Starts a script for an enemy in one of its slots: priority 10, flags 0, the enemy and
// its NPC id in the owner words, the enemy's script group (or the one given).
inline ScriptInstance start_enemy_script(guest::Rdram rdram, EnemyRecord enemy, EnemySlot slot, guest::addr_t source,
                                         int32_t group) {
  const ScriptInstance script = call::launch_script(rdram, source, kEnemyScriptPriority, 0);
  enemy.running(slot) = script.address();
  enemy.id(slot) = script.scriptId();
  script.ownerActorId() = static_cast<int32_t>(enemy.address());
  script.ownerNpcId() = enemy.npc_id();
  script.groupMask() = static_cast<uint8_t>(group);
  return script;
}
inline ScriptInstance start_enemy_script(guest::Rdram rdram, EnemyRecord enemy, EnemySlot slot, guest::addr_t source) {
  return start_enemy_script(rdram, enemy, slot, source, enemy.script_group());
}

// Whether the slot's script still runs (its id is live); an ended one has its running
// word cleared.
inline bool enemy_script_running(guest::Rdram rdram, EnemyRecord enemy, EnemySlot slot) {
  if (enemy.running(slot) == 0)
    return false;
  if (call::is_script_id_live(rdram, enemy.id(slot)) != 0)
    return true;
  enemy.running(slot) = 0;
  return false;
}

// A script function that may have stopped the script calling it (removing its enemy,
// restarting the slot it runs in, or a script it descends from) answers 255 when the
// caller is gone, so that the interpreter never touches the freed record.
inline int32_t result_for_caller(guest::Rdram rdram, int32_t caller_id, int32_t result) {
  return call::is_script_id_live(rdram, caller_id) != 0 ? result : 255;
}

}  // namespace game::encounters
