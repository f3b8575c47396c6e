#pragma once

// A fixture for tests that run scripts: guest memory with the resident sections loaded,
// a game-status record outside battle, the general heap, fresh script and trigger
// tables, cleared save variables, and a current guest context.

#include "boot_core/heap.h"
#include "boot_core/time_freeze.h"
#include "boot_core_testing/game_data.h"
#include "calls/entities_models.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "script_interpreter/arguments.h"
#include "script_interpreter/event_trigger.h"
#include "script_interpreter/lifecycle.h"
#include "script_interpreter/save_vars.h"
#include "script_interpreter/scheduler.h"
#include "script_interpreter/script_tables.h"
#include "script_interpreter_testing/bytecode.h"

namespace game::testing {

class ScriptTest : public guest::testing::GuestTest {
 protected:
  static constexpr guest::addr_t kBytecode = 0x80600000;  // room for the tests' scripts

  void SetUp() override {
    GuestTest::SetUp();
    for (const guest::SectionNumber section : {guest::kSection1, guest::kSection2, guest::kSection3})
      load_section(section);
    reset_game_state();
  }

  // A fresh game state, also for tests that run one scenario after another.
  void reset_game_state() {
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    data::nextScriptId(rdram) = 1;
    data::defaultStepRate(rdram) = 1.0f;
    data::time_freeze_mode(rdram) = 0;
    for (int i = 0; i < ScriptSlotTable::kSlots; ++i) {
      fieldScriptTable(rdram).slots(i) = 0;
      battleScriptTable(rdram).slots(i) = 0;
    }
    // The reset of the script tables registers render hooks of its own, as a room's load
    // does after the hook list is emptied: a test that resets many times stays inside it.
    call::render_hook_list_init(rdram);
    reset_script_tables(rdram);
    trigger_list_init(rdram);
    save_vars_clear(rdram);
  }

  Bytecode bytecode(guest::addr_t offset = 0) { return Bytecode(rdram, kBytecode + offset); }
  ScriptInstance start(const Bytecode& code, int32_t priority = 10, int32_t state = 0) {
    return launch_script(rdram, code.start(), priority, state);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i)
      update_scripts_frame(rdram);
  }
  int live_scripts() {
    int live = 0;
    for (int i = 0; i < ScriptSlotTable::kSlots; ++i)
      live += script_in_slot(rdram, i) ? 1 : 0;
    return live;
  }

  GameStatusRecord status{nullptr, 0};
};

}  // namespace game::testing
