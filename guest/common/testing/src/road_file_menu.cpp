/*
 * Swaps four functions of the file menu's overlay for host functions, so that the menu goes
 * straight into a new game. stand_in_for_the_file_menu installs them; after that the step function
 * does the whole job on its first call and does nothing on later ones. The flag it sets on that
 * call is what new_files_started reports.
 */
#include "guest/testing/road_file_menu.h"

#include <atomic>
#include <cstdio>

#include "boot_core/game_save.h"
#include "boot_core/game_status.h"
#include "calls/boot_core.h"
#include "calls/pause_file_menus.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "guest/function.h"
#include "guest/testing/road_cartridge.h"
#include "pause_file_menus/file_menu.h"
#include "recomp/overlays.h"
#include "script_interpreter/script_instance.h"

namespace guest::testing::road {

namespace {

constexpr int32_t kNewFileSlot = 0;
constexpr int16_t kNewGameEntry = 0;
constexpr int32_t kSaveByte0 = -170000000;  // the script variable word of save byte 0
constexpr int32_t kNewFileSaveByte0 = -128;
constexpr int32_t kFileChosen = 1;  // the exit result for a file under the cursor

// It goes from 0 to 1 and is never reset here, so new_files_started returns 0 or 1 however many
// frames the menu runs.
std::atomic<int> started{0};

void stand_in_init(Rdram, int32_t) {}

// The menu's first frame starts the new file; it leaves the menu with its exit mode.
void stand_in_step(Rdram rdram) {
  if (started.exchange(1) != 0)
    return;
  call::player_data_reset(rdram);
  call::save_vars_clear(rdram);
  const game::GameStatusRecord status = game::game_status(rdram);
  status.area() = kRoadArea;
  status.room() = kRoadRoom;
  status.entry() = kNewGameEntry;
  call::evt_store_int(rdram, game::ScriptInstance(rdram, 0), kSaveByte0, kNewFileSaveByte0);
  const game::SaveSummary summary = game::save_summaries(rdram, kNewFileSlot);
  for (int32_t i = 0; i < game::kFileNameLength; ++i)
    summary.name(i) = game::kNameBlank;
  // The status fields, the script variable and the blank name are set before this write. The load
  // below then reads the slot that was just filled.
  call::write_game_save(rdram, kNewFileSlot);
  game::save_file_present(rdram, kNewFileSlot) = 1;
  status.save_slot() = kNewFileSlot;
  call::load_game_save(rdram, kNewFileSlot);
  call::switch_game_mode(rdram, game::kGameModeLeaveFileSelect);
}

int32_t stand_in_result(Rdram) { return kFileChosen; }

}  // namespace

bool stand_in_for_the_file_menu() {
  const size_t position = recomp::overlays::section_position(game::kFileMenuSection.value);
  const struct {
    addr_t address;
    recomp_func_t* function;
  } stand_ins[] = {
      {call::filemenu_init.address, &entry<&stand_in_init>},
      {call::filemenu_step.address, &entry<&stand_in_step>},
      {call::filemenu_cleanup.address, &entry<&stand_in_result>},
      {call::filemenu_get_exit_result.address, &entry<&stand_in_result>},
  };
  bool all = true;
  for (const auto& [address, function] : stand_ins) {
    // Functions are looked up by their offset in the section, hence the subtraction of the
    // segment's address. A failed replacement doesn't end the loop, so one run reports each
    // missing function.
    if (!recomp::overlays::replace_section_function(position, address - kFileMenuSegment.address, function)) {
      std::fprintf(stderr, "The file menu's overlay has no function at 0x%08X\n", address);
      all = false;
    }
  }
  return all;
}

int new_files_started() { return started.load(); }

}  // namespace guest::testing::road
