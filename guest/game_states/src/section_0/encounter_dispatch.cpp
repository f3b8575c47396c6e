// The encounter update and UI draw that dispatch on the phase, the banner layer, and
// the removal and script restarts of enemies.

#include <array>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/script_interpreter.h"
#include "encounter_loops.h"
#include "game_states/encounters.h"
#include "game_states/npc_record.h"
#include "game_states/ui_tasks.h"
#include "recomp/main_section.h"

namespace game {

using namespace encounters;

namespace {

// Each phase's function by the phase's number (phase 0 has none).
constexpr std::array<guest::addr_t, 6> kPhaseUpdates = {
    0,
    call::update_encounters_setup.address,
    call::update_encounters_neutral.address,
    call::update_encounters_battle_entry.address,
    call::update_encounters_talk.address,
    call::update_encounters_post_battle.address,
};
// Must keep the same order as kPhaseUpdates, since both are indexed by the phase number. Phases
// with nothing to draw still name a guest function, so a hook at its address is called.
constexpr std::array<guest::addr_t, 6> kPhaseDraws = {
    0,
    call::setup_phase_draw_noop.address,
    call::neutral_phase_draw_noop.address,
    call::draw_battle_entry_overlay.address,
    call::talk_phase_draw_noop.address,
    call::draw_post_battle_fade.address,
};

// The phase is read once at entry. When an update changes it, the new phase's update first runs at
// the next call, but a draw that comes after already uses the new phase. Phase 0 and numbers past
// the table do nothing.
void run_phase(guest::Rdram rdram, const std::array<guest::addr_t, 6>& table) {
  const uint32_t phase = data::encounter_phase(rdram);
  if (phase < table.size() && table[phase] != 0)
    guest::call_pointer<void()>(rdram, table[phase]);
}

// Stops the running script of a slot by its own id and starts the source in its place.
void restart_enemy_slot(guest::Rdram rdram, EnemyRecord enemy, EnemySlot slot, guest::addr_t source) {
  // The id is read from the script record that the running word points at, not from the slot's
  // stored id, so a non-zero running word must still point at a script record here.
  if (enemy.running(slot) != 0)
    call::stop_scripts_with_id(rdram, ScriptInstance(rdram, enemy.running(slot)).scriptId());
  // Stored as well as launched, so that any later start from the slot's source takes the new
  // script.
  enemy.source(slot) = source;
  const ScriptInstance script = call::launch_script(rdram, source, kEnemyScriptPriority, 0);
  enemy.running(slot) = script.address();
  enemy.id(slot) = script.scriptId();
  // Only the owner enemy is set here; unlike start_enemy_script, this leaves the owner NPC id and
  // the group as launch_script made them.
  script.ownerActorId() = static_cast<int32_t>(enemy.address());
}

// For each encounter, the first enemy with the id.
void restart_by_npc_id(guest::Rdram rdram, int32_t npc_id, guest::addr_t source, guest::addr_t restart) {
  const EncounterStatusRecord status = encounter_status(rdram);
  for (int32_t i = 0; i < encounter_count(rdram); ++i) {
    const EncounterRecord encounter = status.encounter_at(i);
    if (!encounter)
      continue;
    for (int32_t k = 0; k < slot_count(encounter); ++k) {
      const EnemyRecord enemy = encounter.enemy_at(k);
      // The id is cut to 16 bits before the comparison, so 0xFFFF from a script matches an enemy
      // whose id is -1.
      if (enemy && enemy.npc_id() == static_cast<int16_t>(npc_id)) {
        guest::call_pointer<void(EnemyRecord, guest::addr_t)>(rdram, restart, enemy, source);
        // Leaves the inner loop only. The outer walk goes on, so a restart can happen once in each
        // encounter that holds the id.
        break;
      }
    }
  }
}

}  // namespace

void update_encounters(guest::Rdram rdram) {
  // The phase goes first and the UI tasks follow in the same call. The tasks also run when the
  // phase is 0 and run_phase does nothing.
  run_phase(rdram, kPhaseUpdates);
  call::ui_tasks_update(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E524, update_encounters)

void draw_encounter_ui(guest::Rdram rdram) {
  run_phase(rdram, kPhaseDraws);
  call::ui_tasks_draw_ui(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E5B0, draw_encounter_ui)

void draw_encounter_banner_layer(guest::Rdram rdram) {
  // The substate is not asked: draw_first_strike_banner itself parks the banner when the fade is
  // hidden, so it has to be called during settled contacts too.
  if (data::encounter_phase(rdram) == kPhaseBattleEntry)
    call::draw_first_strike_banner(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E63C, draw_encounter_banner_layer)

void neutral_phase_draw_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8004135C, neutral_phase_draw_noop)

void remove_enemy(guest::Rdram rdram, EnemyRecord enemy) {
  // Takes an enemy out of the room for good. The record is read until the end, so it is freed
  // last, and the caller must not use it afterwards. A script that removes its own enemy is
  // stopped in here as well; result_for_caller covers that case.
  const EncounterStatusRecord status = encounter_status(rdram);
  const EncounterRecord encounter =
      status.encounter_at(std::min<int32_t>(enemy.encounter_index(), kRoomEncounters - 1));
  // The slot number is found before the pointers are cleared, because it picks the enemy's defeat
  // flag further down.
  int32_t k = 0;
  while (k < slot_count(encounter) && encounter.enemy(k) != enemy.address())
    ++k;
  // Every script slot is stopped before the NPC and the memory go, so that no script is left
  // running on a deleted NPC or a freed record.
  for (int32_t s = 0; s < kEnemyScriptSlots; ++s) {
    if (enemy.script(s) != 0)
      call::stop_scripts_with_id(rdram, enemy.script_id(s));
  }
  const int32_t npc_id = enemy.npc_id();
  for (const EnemySlot slot :
       {EnemySlot::Talk, EnemySlot::Main, EnemySlot::Contact, EnemySlot::Second, EnemySlot::AfterBattle})
    enemy.source(slot) = 0;
  call::delete_npc(rdram, call::find_npc_by_id(rdram, npc_id));
  // The block's address is kept in the enemy record, so it has to be released while that record is
  // still allocated.
  if (enemy.owned_block() != 0)
    call::game_free(rdram, enemy.owned_block());
  // Clears over all the slots rather than the encounter's count, so no pointer to the record stays
  // behind in a slot beyond the count.
  for (int32_t i = 0; i < kEncounterSlots; ++i) {
    if (encounter.enemy(i) == enemy.address())
      encounter.enemy(i) = 0;
  }
  const uint32_t flags = enemy.flags();
  // A kept enemy leaves no defeat flag. An only-when-current enemy is kept when another enemy was
  // the current one, but is marked when it was itself the current one.
  const bool kept = (flags & kEnemyNotMarkedDefeated) != 0 ||
                    ((flags & kEnemyOnlyWhenCurrent) != 0 && status.current_enemy() != enemy.address()) ||
                    (flags & (kEnemyPassive | kEnemyNeverDefeated)) != 0;
  if (!kept)
    call::defeat_flag_set(rdram, status.room_index(), encounter.defeat_base() + k);
  call::game_free(rdram, enemy.address());
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E7AC, remove_enemy)

void remove_encounter_of_enemy(guest::Rdram rdram, EnemyRecord enemy) {
  // The encounter is looked up before the first removal, since the enemy passed in is normally one
  // of those freed by the loop and cannot be read after that.
  const EncounterRecord encounter =
      encounter_status(rdram).encounter_at(std::min<int32_t>(enemy.encounter_index(), kRoomEncounters - 1));
  for (int32_t k = 0; k < slot_count(encounter); ++k) {
    if (encounter.enemy(k) != 0) {
      call::remove_enemy(rdram, encounter.enemy_at(k));
      encounter.enemy(k) = 0;
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E730, remove_encounter_of_enemy)

void enemy_restart_main_script(guest::Rdram rdram, EnemyRecord enemy, guest::addr_t source) {
  // This function and its two siblings have guest addresses of their own, which is how
  // restart_by_npc_id reaches them.
  restart_enemy_slot(rdram, enemy, EnemySlot::Main, source);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E94C, enemy_restart_main_script)

void enemy_restart_second_script(guest::Rdram rdram, EnemyRecord enemy, guest::addr_t source) {
  restart_enemy_slot(rdram, enemy, EnemySlot::Second, source);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E9B4, enemy_restart_second_script)

void enemy_restart_talk_script(guest::Rdram rdram, EnemyRecord enemy, guest::addr_t source) {
  restart_enemy_slot(rdram, enemy, EnemySlot::Talk, source);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003EA1C, enemy_restart_talk_script)

void restart_main_script_by_npc_id(guest::Rdram rdram, int32_t npc_id, guest::addr_t source) {
  // Passes the guest address instead of the C++ function, so the restart goes through the lookup
  // and a hook on it sees these calls too.
  restart_by_npc_id(rdram, npc_id, source, call::enemy_restart_main_script.address);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003EA84, restart_main_script_by_npc_id)

void restart_second_script_by_npc_id(guest::Rdram rdram, int32_t npc_id, guest::addr_t source) {
  restart_by_npc_id(rdram, npc_id, source, call::enemy_restart_second_script.address);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003EB50, restart_second_script_by_npc_id)

void restart_talk_script_by_npc_id(guest::Rdram rdram, int32_t npc_id, guest::addr_t source) {
  restart_by_npc_id(rdram, npc_id, source, call::enemy_restart_talk_script.address);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003EC1C, restart_talk_script_by_npc_id)

}  // namespace game
