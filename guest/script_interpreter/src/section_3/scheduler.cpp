#include "script_interpreter/scheduler.h"

#include "calls/script_interpreter.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "script_fatal.h"
#include "script_interpreter/script_tables.h"

namespace game {

namespace {

uint8_t priority_at(guest::Rdram rdram, ScriptRunOrder order, int32_t entry) {
  return call::script_in_slot(rdram, order.slots(entry)).runPriority();
}

}  // namespace

// Lower priorities run first. The exchange sort is not stable: scripts of equal priority
// need not keep their slot order.
void order_scripts_by_priority(guest::Rdram rdram) {
  const ScriptRunOrder order = scriptRunOrder(rdram);
  int32_t count = 0;
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    const ScriptInstance script = call::script_in_slot(rdram, slot);
    if (script && script.stateBits() != 0) {
      order.slots(count) = slot;
      order.ids(count) = script.scriptId();
      ++count;
    }
  }
  order.count() = count;
  for (int32_t i = 0; i + 1 < count; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      if (priority_at(rdram, order, j) < priority_at(rdram, order, i)) {
        const int32_t slot = order.slots(i), id = order.ids(i);
        order.slots(i) = order.slots(j).get();
        order.ids(i) = order.ids(j).get();
        order.slots(j) = slot;
        order.ids(j) = id;
      }
    }
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C3000, order_scripts_by_priority)

// Every read goes back to guest memory: any step may start, end, suspend or resume any
// script, and a slot freed and taken again since the order was built is told apart by
// the id captured with the entry.
void update_scripts_frame(guest::Rdram rdram) {
  if (game_status(rdram).freeze_state() == 1)
    return;
  data::schedulerActive(rdram) = 1;
  call::order_scripts_by_priority(rdram);
  const ScriptRunOrder order = scriptRunOrder(rdram);
  for (int32_t k = 0; k < order.count(); ++k) {
    const ScriptInstance script = call::script_in_slot(rdram, order.slots(k));
    if (!script || script.scriptId() != order.ids(k) || script.stateBits() == 0 ||
        (script.stateBits() & ScriptInstance::kNotRunnable) != 0) {
      continue;
    }
    script.stepBudget() += script.stepRate();
    bool pass_over = false;
    while (script.stepBudget() >= 1.0f) {
      const float budget = script.stepBudget();
      // A budget this large no longer counts down in single precision: the loop would
      // never end.
      if (budget - 1.0f == budget)
        stop_script_thread(rdram, "a time scale too large to count down", script);
      script.stepBudget() = budget - 1.0f;
      const int32_t result = call::evt_execute_next_command(rdram, script);
      if (result == kStepEndPass) {
        pass_over = true;
        break;
      }
      if (result == kStepScriptEnded)
        break;
    }
    if (pass_over)
      break;
  }
  data::schedulerActive(rdram) = 0;
}
GUEST_FUNCTION(guest::kSection3, 0x802C3D74, update_scripts_frame)

// The draw step's walk of the run order: it looks at each entry's script and changes
// nothing.
void visit_scripts_draw(guest::Rdram rdram) {
  const ScriptRunOrder order = scriptRunOrder(rdram);
  for (int32_t k = 0; k < order.count(); ++k)
    static_cast<void>(call::script_in_slot(rdram, order.slots(k)));
}
GUEST_FUNCTION(guest::kSection3, 0x802C3EE4, visit_scripts_draw)

}  // namespace game
