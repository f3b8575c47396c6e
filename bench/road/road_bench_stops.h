#pragma once

// The stops of the road the benchmarks hold, past the way into the room
// (road_bench_game.h), with the controller's presses toward them: the title screen
// waiting for a press, the file menu waiting on its files, the room once its partner has
// joined, the pause menu's tab bar and its pages, and the battle's command menu.

#include <cstdint>

#include "pause_file_menus/pause_menu.h"

namespace road_bench {

// The title screen waiting for a press, on the step that holds it there; its attract
// time-out, kept at kTitleTimeout, would leave for the intro's or the demo's rooms after
// that many steps.
inline constexpr int16_t kTitleTimeout = 480;
bool title_waits(uint8_t* rdram);
// The file select's menu on its first page, its windows at rest, waiting for a file to
// be chosen where the road's new file is to go (its slot still empty).
bool file_menu_waits(uint8_t* rdram);
// The room, once its script has had the partner join.
bool in_room(uint8_t* rdram);
// The battle's command menu, where the player's turn waits for the pad.
inline constexpr int32_t kBattleStatePlayerMenu = 13;
bool in_battle_command_menu(uint8_t* rdram);
// The road test's tilt that runs the player on into the room's enemy.
inline constexpr float kTowardTheEnemyX = 1.0f;

// A stop of the pause menu: its tab bar, or the page that A opens on a tab.
struct PauseStop {
  const char* name;
  int32_t tab;  // the pause tab of the page; -1 none
  uint8_t page;
};
inline constexpr PauseStop kPauseTabBar{"pause tab bar", -1, game::kPauseTabBar};
inline constexpr PauseStop kCollectionPage{"collection page", 4, game::kPauseCollectionPage};
inline constexpr PauseStop kPartnerPage{"partner page", 3, game::kPausePartnerPage};
bool in_pause(uint8_t* rdram);
// The menu at rest on the stop, the page's window settled.
bool pause_reached(uint8_t* rdram, const PauseStop& stop);

// The controller in the room and in the pause menu on the way to `stop` (the room where
// null), each press down in every second game frame so that it is a new one: in the room
// Start opens the menu, and at the room the stick sways the player to and fro; in the
// menu, its presses toward the stop (R along the tab bar, A on the stop's tab, B back to
// the tab bar from another page; B and Start toward the room). False elsewhere, with
// nothing pressed.
bool pad_in_room_and_pause(uint8_t* rdram, const PauseStop* stop, uint16_t& buttons, float& x, float& y);

}  // namespace road_bench
