/*
 * Keeps the tables of running scripts for two contexts, battle and field, and points the shared
 * current pointers at one of them. Both entry points go through the same selection step: a reset
 * also empties the chosen set, while a select leaves its slots, words and flags as they were.
 * Lookups read whichever table is current, so their answers change with the context, and one of
 * the two must have run before them.
 */
#include "script_interpreter/script_tables.h"
#include "data/game_data.h"

#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "data/script_interpreter.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Guest addresses of one context's storage, returned so that a reset clears the same set it has
// just made current.
struct ContextSet {
  guest::addr_t table, words, flags;
};

// Selects the context that the game-status byte +0x70 names.
ContextSet select_context(guest::Rdram rdram) {
  // Any nonzero battle value picks the battle set, not just 1.
  const ContextSet set =
      game_status(rdram).in_battle() != 0
          ? ContextSet{battleScriptTable.address, data::kBattleContextWords, data::kBattleContextFlags}
          : ContextSet{fieldScriptTable.address, data::kFieldContextWords, data::kFieldContextFlags};
  // The three pointers move together; changing one alone would pair the scripts of one context
  // with the variables of the other.
  currentScriptTable.pointer(rdram) = set.table;
  data::contextWordsPointer(rdram) = set.words;
  data::contextFlagsPointer(rdram) = set.flags;
  return set;
}

}  // namespace

// The script API keeps per-context state of its own (virtual entities, animated model
// slots): a reset starts it afresh with the tables, a reselect switches it with them.
void reset_script_tables(guest::Rdram rdram) {
  const ContextSet set = select_context(rdram);
  const ScriptSlotTable table(rdram, set.table);
  // Address 0 marks a slot as empty. The script records themselves are not touched here.
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot)
    table.slots(slot) = 0;
  scriptRunOrder(rdram).count() = 0;
  data::schedulerActive(rdram) = 0;
  // The index counts 4-byte words, so word 3 lies at byte offset 12.
  for (int i = 0; i < kContextWords; ++i)
    guest::store<int32_t>(rdram, set.words + 4 * i, 0);
  for (int i = 0; i < kContextFlagWords; ++i)
    guest::store<uint32_t>(rdram, set.flags + 4 * i, 0);
  call::virtual_entity_list_setup(rdram);
  call::anim_slots_init(rdram);
}
GUEST_FUNCTION(guest::kSection3, 0x802C31DC, reset_script_tables)

void select_script_tables(guest::Rdram rdram) {
  select_context(rdram);
  data::schedulerActive(rdram) = 0;
  call::virtual_entity_list_select(rdram);
  call::anim_slots_select(rdram);
}
GUEST_FUNCTION(guest::kSection3, 0x802C32EC, select_script_tables)

ScriptInstance script_in_slot(guest::Rdram rdram, int32_t slot) {
  // The slot number is not checked, so callers keep it between 0 and `kSlots` - 1. An empty slot
  // gives an instance that tests false.
  return ScriptInstance(rdram, currentScriptTable(rdram).slots(slot));
}
GUEST_FUNCTION(guest::kSection3, 0x802C4790, script_in_slot)

ScriptInstance find_script_by_id(guest::Rdram rdram, int32_t id) {
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    const ScriptInstance script = call::script_in_slot(rdram, slot);
    // The empty test comes first so that no id is read through address 0. If several scripts share
    // the id, the lowest slot wins.
    if (script && script.scriptId() == id)
      return script;
  }
  return ScriptInstance(rdram, 0);
}
GUEST_FUNCTION(guest::kSection3, 0x802C47A8, find_script_by_id)

int32_t is_script_id_live(guest::Rdram rdram, int32_t id) { return call::find_script_by_id(rdram, id) ? 1 : 0; }
GUEST_FUNCTION(guest::kSection3, 0x802C4164, is_script_id_live)

int32_t is_script_live(guest::Rdram rdram, ScriptInstance script) {
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    if (currentScriptTable(rdram).slots(slot) == script.address())
      return 1;
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection3, 0x802C41A4, is_script_live)

void set_script_run_priority(guest::Rdram, ScriptInstance script, int32_t priority) {
  // Only the low eight bits are kept: 256 is stored as 0.
  script.runPriority() = static_cast<uint8_t>(priority);
}
GUEST_FUNCTION(guest::kSection3, 0x802C41D8, set_script_run_priority)

void set_script_step_rate(guest::Rdram rdram, ScriptInstance script, float factor) {
  // The default is read once, now, so a later change of it leaves this script's rate alone. With a
  // default of 2, a factor of 0.5 stores 1.
  script.stepRate() = factor * data::defaultStepRate(rdram);
}
GUEST_FUNCTION(guest::kSection3, 0x802C41E0, set_script_step_rate)

void set_default_step_rate(guest::Rdram rdram, float rate) { data::defaultStepRate(rdram) = rate; }
GUEST_FUNCTION(guest::kSection3, 0x802C4200, set_default_step_rate)

float get_default_step_rate(guest::Rdram rdram) { return data::defaultStepRate(rdram); }
GUEST_FUNCTION(guest::kSection3, 0x802C420C, get_default_step_rate)

void set_script_group_mask(guest::Rdram, ScriptInstance script, int32_t mask) {
  script.groupMask() = static_cast<uint8_t>(mask);
}
GUEST_FUNCTION(guest::kSection3, 0x802C4218, set_script_group_mask)

}  // namespace game
