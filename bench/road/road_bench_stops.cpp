/*
 * Tells from guest memory where the road's game stands, and works out the pad input that takes it
 * to a stop. The tests compare the current state step first and then, for menus, the substate,
 * counters, page or windows, so that a screen still opening is not taken for one that stands. The
 * pad side remembers nothing between calls: each press follows from the page shown now, so the
 * stops can come in any order.
 */
#include "road_bench_stops.h"

#include "calls/game_states.h"
#include "game_data/battle_launch.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/ui_windows.h"
#include "game_states/state_file_select.h"
#include "game_states/state_pause.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/menu_page.h"
#include "pause_file_menus/pause_tabs.h"
#include "road/road_file_menu.h"
#include "road_bench_game.h"

namespace road_bench {

namespace {

constexpr uint16_t kStartButton = 0x1000, kRButton = 0x0010;
constexpr uint32_t kSwayFrames = 32;
constexpr float kWalk = 0.35f;
// The title's step where it waits for a press.
constexpr int8_t kTitleWaitsStep = 2;

// All three flags are compared at once: the window must be in use and neither hidden nor in
// transition.
bool window_settled(uint8_t* rdram, int32_t window) {
  const game::UiWindow w = game::ui_windows(rdram, window);
  return (w.flags() & (game::WINDOW_FLAG_IN_USE | game::WINDOW_FLAG_HIDDEN | game::WINDOW_FLAG_TRANSITION)) ==
         game::WINDOW_FLAG_IN_USE;
}

// The press in the menu toward `stop`, or toward the room where null.
uint16_t menu_press(uint8_t* rdram, const PauseStop* stop) {
  // Every route goes through the tab bar. From one page to another that is B, then R until the
  // cursor's column is the stop's tab, then A; toward the room it is B, then Start. On the stop's
  // own page nothing is pressed.
  const uint8_t page = data::pause_page_index(rdram);
  const bool on_tab_bar = page == game::kPauseTabBar;
  if (stop == nullptr)
    return on_tab_bar ? kStartButton : static_cast<uint16_t>(game::kButtonB);
  if (page == stop->page)
    return 0;
  if (!on_tab_bar)
    return static_cast<uint16_t>(game::kButtonB);
  if (stop->tab >= 0)
    return game::pause_page(rdram, game::kPauseTabBar).col() == stop->tab ? static_cast<uint16_t>(game::kButtonA)
                                                                          : kRButton;
  return 0;
}

}  // namespace

bool title_waits(uint8_t* rdram) {
  return current_step(rdram) == call::state_step_title_screen.address &&
         game::game_status(rdram).state_step() == kTitleWaitsStep;
}

bool file_menu_waits(uint8_t* rdram) {
  if (current_step(rdram) != call::state_step_file_select.address || data::menu_substate(rdram) != 2 ||
      data::menu_frame_counter(rdram) >= 0 || game::filemenu_windows_in_transition(rdram) ||
      data::filemenu_current_page(rdram) != game::kFileMenuMainPage)
    return false;
  // The page is tested before its state is read, and the road's save slot must still be empty.
  const game::MenuPageDesc page = game::filemenu_page(rdram, game::kFileMenuMainPage);
  return page && page.page_state() == game::kFileMenuChoose &&
         data::save_file_present(rdram, guest::testing::road::kRoadFileSlot) == 0;
}

bool in_room(uint8_t* rdram) {
  return current_step(rdram) == call::state_step_field.address && game::player_stats(rdram).current_partner() != 0;
}

bool in_battle_command_menu(uint8_t* rdram) {
  return current_step(rdram) == call::state_step_battle.address && data::battle_state(rdram) == kBattleStatePlayerMenu;
}

bool in_pause(uint8_t* rdram) { return current_step(rdram) == call::state_step_pause_menu.address; }

bool pause_reached(uint8_t* rdram, const PauseStop& stop) {
  if (!in_pause(rdram) || data::pause_substate(rdram) != 2 || data::pause_frame_counter(rdram) >= 0 ||
      data::pause_page_index(rdram) != stop.page)
    return false;
  // A stop with a negative tab has no content window to wait for, and testing that first keeps the
  // negative value from being used as an index.
  return stop.tab < 0 || window_settled(rdram, data::pause_tab_content_windows(rdram, stop.tab));
}

bool pad_in_room_and_pause(uint8_t* rdram, const PauseStop* stop, uint16_t& buttons, float& x, float& y) {
  buttons = 0;
  x = y = 0;
  const bool second_frame = (game::game_status(rdram).step_counter() & 1) != 0;
  if (current_step(rdram) == call::state_step_field.address) {
    // The direction turns every 32 frames: counts 0 to 31 walk at 0.35, 32 to 63 at -0.35, so the
    // player stays near one place.
    if (stop == nullptr)
      x = (game::game_status(rdram).step_counter() / kSwayFrames) % 2 == 0 ? kWalk : -kWalk;
    else if (second_frame)
      buttons = kStartButton;
    return true;
  }
  if (!in_pause(rdram))
    return false;
  // Presses fall on odd frames only, which releases the button in between, and only in the
  // substate that pause_reached also asks for.
  if (second_frame && data::pause_substate(rdram) == 2)
    buttons = menu_press(rdram, stop);
  return true;
}

}  // namespace road_bench
