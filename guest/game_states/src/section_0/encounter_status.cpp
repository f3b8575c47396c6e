// The encounter records' own operations: the two resets, the set-up request, the
// battle-done setter, the defeat flags and the enemy lookups.

#include <optional>

#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "encounter_loops.h"
#include "game_data/game_status.h"
#include "game_states/encounters.h"
#include "game_states/ui_tasks.h"
#include "npc_fatal.h"
#include "recomp/main_section.h"

namespace game {

using namespace encounters;

namespace {

void clear_defeat_flags(EncounterStatusRecord status) {
  for (int32_t i = 0; i < kDefeatRows * kDefeatWordsPerRow; ++i)
    status.defeat_words(i) = 0;
}
// -1 equals no valid room, so the next set-up treats its room as not recent and clears that room's
// row, unless the setup mode is 1.
void clear_room_history(EncounterStatusRecord status) {
  status.history_older() = -1;
  status.history_newer() = -1;
}
// Only the addresses are dropped here; the encounter and enemy blocks are not released by this
// function.
void clear_encounter_pointers(EncounterStatusRecord status) {
  for (int32_t i = 0; i < kRoomEncounters; ++i)
    status.encounter(i) = 0;
}
void register_encounter_hook(guest::Rdram rdram) {
  call::render_hook_add_world(rdram, 0u, call::encounter_hook_noop.address);
}

// The word of a defeat bit, or nothing for a row or a bit outside the 60 rows of 384
// bits (a room's data can name either).
std::optional<guest::Field<uint32_t>> defeat_word(guest::Rdram rdram, int32_t row, int32_t bit) {
  // The bit needs its own limit: bit 384 of one row would otherwise land on bit 0 of the next.
  // Within range, row 2 and bit 40 give word 2 * 12 + 1 = 25, and the callers then use bit 40 % 32
  // = 8 of it.
  if (row < 0 || row >= kDefeatRows || bit < 0 || bit >= 32 * kDefeatWordsPerRow)
    return std::nullopt;
  return encounter_status(rdram).defeat_words(row * kDefeatWordsPerRow + bit / 32);
}

}  // namespace

// The full reset. Unlike the reset for a room, it clears the defeat flags and the room history
// without a condition, and also the status flags and the bonus item.
void reset_encounter_status(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  clear_encounter_pointers(status);
  status.flags() = 0;
  status.encounter_count() = 0;
  status.first_strike() = 0;
  status.contact_kind() = 0;
  status.grace_countdown() = 0;
  status.encounter_set() = 0;
  status.battle_done() = 0;
  status.bonus_item() = 0;
  clear_defeat_flags(status);
  clear_room_history(status);
  call::ui_tasks_init(rdram);
  data::encounter_phase(rdram) = kPhaseIdle;
  register_encounter_hook(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E338, reset_encounter_status)

void reset_encounters_for_room(guest::Rdram rdram) {
  const EncounterStatusRecord status = encounter_status(rdram);
  const GameStatusRecord game = game_status(rdram);
  clear_encounter_pointers(status);
  // Defeats and history normally outlive a room change, which is what keeps beaten enemies away on
  // a quick return. They are wiped only when the game status asks for the room variables to be
  // cleared.
  if (game.clear_room_vars() != 0) {
    clear_defeat_flags(status);
    clear_room_history(status);
  }
  status.encounter_count() = 0;
  status.first_strike() = 0;
  status.contact_kind() = 0;
  status.grace_countdown() = 0;
  // Only the low byte of each number is kept, so an area of 0x123 would be stored as 0x23.
  status.area_low() = static_cast<uint8_t>(game.area());
  status.room_low() = static_cast<uint8_t>(game.room());
  status.entry_low() = static_cast<uint8_t>(game.entry());
  status.encounter_set() = 0;
  status.battle_done() = 0;
  status.no_skip() = 0;
  call::ui_tasks_init(rdram);
  data::encounter_phase(rdram) = kPhaseIdle;
  register_encounter_hook(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E400, reset_encounters_for_room)

void encounter_empty_stub(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E50C, encounter_empty_stub)

void set_encounter_battle_done(guest::Rdram rdram, uint8_t value) { encounter_status(rdram).battle_done() = value; }
GUEST_FUNCTION(guest::kMainSection, 0x8003E514, set_encounter_battle_done)

void encounter_hook_noop(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x8003E670, encounter_hook_noop)

void request_encounter_setup(guest::Rdram rdram, int8_t mode, int8_t room, guest::addr_t data) {
  // Stores the request that build_encounters later reads: the mode decides whether the room's row
  // may be cleared, the room picks the row, and the data address is the group list.
  const EncounterStatusRecord status = encounter_status(rdram);
  status.setup_mode() = mode;
  status.room_index() = room;
  status.encounter_set() = data;
  // The same wipe as in the room reset, done before the set-up phase starts because that phase
  // tests the defeat flags.
  if (game_status(rdram).clear_room_vars() != 0) {
    clear_defeat_flags(status);
    clear_room_history(status);
  }
  // Without data the fields are still stored, but the phase stays as it is and nothing is built.
  if (data != 0)
    set_encounter_phase(rdram, kPhaseSetup);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E678, request_encounter_setup)

void defeat_flag_set(guest::Rdram rdram, int32_t row, int32_t bit) {
  // A row or bit out of range is ignored. Since the test below answers 0 for it, such an enemy can
  // never be recorded as defeated and is built each time.
  if (const auto word = defeat_word(rdram, row, bit))
    *word |= 1u << (bit % 32);
}
GUEST_FUNCTION(guest::kMainSection, 0x8003E2E0, defeat_flag_set)

void defeat_flag_set_twin(guest::Rdram rdram, int32_t row, int32_t bit) { call::defeat_flag_set(rdram, row, bit); }
GUEST_FUNCTION(guest::kMainSection, 0x8003EE40, defeat_flag_set_twin)

uint32_t defeat_flag_test(guest::Rdram rdram, int32_t row, int32_t bit) {
  const auto word = defeat_word(rdram, row, bit);
  // Returns the masked bit itself, not 1: a set bit 5 gives 32. Callers should compare with 0.
  return word ? word->get() & (1u << (bit % 32)) : 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003EDF0, defeat_flag_test)

EnemyRecord find_enemy_by_npc_id_or_null(guest::Rdram rdram, int32_t npc_id) {
  // Starts as the null record, which is what the caller gets when no enemy matches. The wanted id
  // is cut to 16 bits for the comparison, and the first match ends the walk.
  EnemyRecord found(rdram, 0);
  for_each_enemy(rdram, [&](EncounterRecord, int32_t, EnemyRecord enemy) {
    if (enemy.npc_id() != static_cast<int16_t>(npc_id))
      return false;
    found = enemy;
    return true;
  });
  return found;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003ED68, find_enemy_by_npc_id_or_null)

EnemyRecord find_enemy_by_npc_id(guest::Rdram rdram, int32_t npc_id) {
  // For callers that cannot go on without the enemy: a null result goes to stop_npc_thread with
  // the id in its message.
  const EnemyRecord enemy = call::find_enemy_by_npc_id_or_null(rdram, npc_id);
  if (!enemy)
    stop_npc_thread(rdram, "no enemy has NPC id %d", npc_id);
  return enemy;
}
GUEST_FUNCTION(guest::kMainSection, 0x8003ECE8, find_enemy_by_npc_id)

}  // namespace game
