/*
 * Turns the game's memory into one line of text about where the game stands. The step function in
 * the first game mode slot identifies the state: it gives the name, picks which sub-state counter
 * to read and selects a row of the report table. That row's function adds the details of its own
 * state, and a state without a row gets the common part alone. Nothing here writes to the game's
 * memory, and only the battle's report uses what the watch has seen.
 */
#include "road_where.h"

#include <cstdio>

#include "calls/game_states.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/game_mode_slots.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/ui_windows.h"
#include "game_states/encounters.h"
#include "game_states/state_battle.h"
#include "game_states/state_file_select.h"
#include "game_states/state_map.h"
#include "game_states/state_pause.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_menu.h"
#include "road/road_cartridge.h"
#include "road_speech_typed.h"

namespace game::road_test {

namespace {

using guest::addr_t;
using guest::testing::road::kModes;
using guest::testing::road::ModeRow;

std::string state_name(addr_t step) {
  for (const ModeRow& m : kModes) {
    if (m.step == step)
      return m.name;
  }
  return "another state";
}

// Compares the address with each mode's three functions in turn, so an address that several modes
// share is named after the first of them. An address that matches nothing gives the same answer as
// no address at all.
std::string function_name(addr_t address) {
  for (const ModeRow& m : kModes) {
    for (const auto& [a, kind] : {std::pair{m.init, "init"}, {m.step, "step"}, {m.draw, "draw"}}) {
      if (a == address)
        return std::string(m.name) + " " + kind;
    }
  }
  return "none yet";
}

template <class... Args>
std::string format(const char* text, Args... args) {
  // Text beyond 319 characters is cut off rather than overrunning the buffer, so anything of open
  // length has to be joined on outside this function.
  char out[320];
  std::snprintf(out, sizeof out, text, args...);
  return out;
}

// The menus' page records are read from the driver's thread while the game's thread sets
// them up and takes them down: a page whose record is not (or no longer) there is said so.
std::string file_menu(uint8_t* rdram, const BattleSeen&) {
  // The page is described only while the counter is below zero; otherwise the report adds nothing.
  if (data::menu_frame_counter(rdram) >= 0)
    return "";
  const MenuPageDesc page = filemenu_page(rdram, data::filemenu_current_page(rdram));
  if (!page)
    return "; the file menu's page record is not there";
  return format(
      "; the file menu on page %d in state %d, cell %d (column %d, row %d) chosen, %d characters of the name typed",
      data::filemenu_current_page(rdram).get(), page.page_state().get(), page.selected().get(), page.col().get(),
      page.row().get(), data::filemenu_name_cursor(rdram).get());
}

// Needs two page records: the tab bar's column says which tab is chosen and leads to that tab's
// window, while the current page's record holds the cursor. Both are checked before either is
// read.
std::string pause_menu(uint8_t* rdram, const BattleSeen&) {
  if (data::pause_frame_counter(rdram) >= 0)
    return "";
  const MenuPageDesc bar = pause_page(rdram, kPauseTabBar);
  // Read once, so that the page number printed and the record described belong together even if
  // the game turns the page meanwhile.
  const int32_t index = data::pause_page_index(rdram);
  const MenuPageDesc page = pause_page(rdram, index);
  if (!bar || !page)
    return "; the pause menu's page records are not there";
  const int32_t window = data::pause_tab_content_windows(rdram, bar.col());
  return format(
      "; the pause menu on page %d (tab %d chosen, its window %d with flags 0x%02X), its cursor in column %d, row %d "
      "on cell %d, the pointer at (%d, %d)",
      index, bar.col().get(), window, ui_windows(rdram, window).flags().get(), page.col().get(), page.row().get(),
      page.selected().get(), data::pause_cursor_x(rdram).get(), data::pause_cursor_y(rdram).get());
}

// The first states and the latest, where a battle went round many turns.
std::string battle(uint8_t* rdram, const BattleSeen& seen) {
  std::string states;
  for (size_t i = 0; i < seen.states.size(); ++i) {
    // Past 40 states the middle is left out: with 50, entries 0 to 19 are listed, then the dots,
    // and the index jumps to 30 so that the last 20 follow.
    if (seen.states.size() > 40 && i == 20) {
      states += ", ...";
      i = seen.states.size() - 20;
    }
    states += (states.empty() ? "" : ", ") + std::to_string(seen.states[i]);
  }
  const BattleRecord record = battle_record(rdram);
  const BattleActor enemy(rdram, record.enemy_actors(0));
  // The list of states is joined between two formatted pieces, which keeps its length clear of the
  // buffer's limit. An enemy HP of -1 means there is no enemy actor to read.
  return format("; the battle in state %d, sub-state %d (its states so far: ", data::battle_state(rdram).get(),
                data::battle_substate(rdram).get()) +
         states +
         format(
             "); the enemy's HP %d, the player's battle HP %d, the last hit's damage %d, the action command's result "
             "%d",
             enemy ? enemy.hp().get() : -1, int{player_stats(rdram).hp().get()}, record.hit_damage().get(),
             record.action_result().get());
}

std::string field(uint8_t* rdram, const BattleSeen&) {
  std::string text;
  // Without a printer the text stays empty and the report starts with the player.
  if (const MessagePrinter printer = speech_printer(rdram))
    text = format("; the speech's printer in state %d with %zu of %zu glyphs typed", printer.state().get(),
                  speech_typed(printer), speech_length());
  const PlayerRecord player = player_record(rdram);
  return text + format("; the player at (%.1f, %.1f, %.1f) in action state %d; encounter phase %u",
                       player.pos_x().get(), player.pos_y().get(), player.pos_z().get(), player.action_state().get(),
                       data::encounter_phase(rdram).get());
}

// What each state's report adds.
const struct {
  // Matched against the current step's address; the function's text is appended as it is, so each
  // one brings its own leading semicolon.
  addr_t step;
  std::string (*describe)(uint8_t*, const BattleSeen&);
} kStateReports[] = {
    {call::state_step_file_select.address, file_menu},
    {call::state_step_pause_menu.address, pause_menu},
    {call::state_step_battle.address, battle},
    {call::state_step_field.address, field},
};

}  // namespace

addr_t current_step(uint8_t* rdram) { return game_mode_slots(rdram, 0).step(); }

int sub_state(uint8_t* rdram) {
  const addr_t step = current_step(rdram);
  // The state that leaves a menu shares the counter of the menu itself, here and for the pause
  // below.
  if (step == call::state_step_file_select.address || step == call::state_step_exit_file_select.address)
    return data::menu_substate(rdram);
  if (step == call::state_step_load_field.address)
    return data::map_change_substate(rdram);
  if (step == call::state_step_pause_menu.address || step == call::state_step_leave_pause.address)
    return data::pause_substate(rdram);
  return game_status(rdram).state_step();
}

// Safe to call before the game's memory exists: the null check comes ahead of every read.
std::string where(uint8_t* rdram, addr_t last_state_function, const BattleSeen& battle) {
  if (rdram == nullptr)
    return "before the renderer existed";
  const addr_t step = current_step(rdram);
  std::string text =
      format("state %s, sub-state %d, frame %u, last state function entered: %s", state_name(step).c_str(),
             sub_state(rdram), game_status(rdram).step_counter().get(), function_name(last_state_function).c_str());
  for (const auto& report : kStateReports) {
    if (report.step == step)
      text += report.describe(rdram, battle);
  }
  return text;
}

}  // namespace game::road_test
