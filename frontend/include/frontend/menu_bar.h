#pragma once

// The menu bar of the game window: its tree, command ids and what each runs.

#include <cstdint>
#include <span>

namespace frontend {

enum MenuCommand : int {
  kRestartGame = 40001,
  kExit = 40004,
  kFirstSaveSlot = 40010,  // 40010 .. 40014: slots 1 .. 5
  kFirstLoadSlot = 40015,  // 40015 .. 40019
  kGraphicsOptions = 40020,
  kTextureReplacement = 40023,
  kPelagoTool = 40024,
  kControllerSetup = 40040,
  kAudioOptions = 40060,
};

struct MenuItem {
  const char* text;  // with "&" before the access key; null for a separator
  int command;       // 0 for a separator or a submenu
  std::span<const MenuItem> submenu;
};

struct Menu {
  const char* text;
  std::span<const MenuItem> items;
};

std::span<const Menu> menu_tree();
// "&Save State..." gives "Save State...".
const char* menu_label(const char* text, char* buffer, int size);

// Runs a command; false for an id that is not on the menu.
bool run_menu_command(int command);

// A command whose window or tool some other part of the front end provides: the
// menu item is enabled once an action is registered for it.
using CommandAction = void (*)();
void register_menu_action(int command, CommandAction action);
bool menu_command_available(int command);

// Whether the bar takes the player's input: behind a box a menu command put up (or
// while the request it asked for waits) it takes none, and its menus are closed and
// drawn closed, so that nothing the player sees there is stale.
enum class MenuInput { Taken, HeldBack };

// Draws the bar in the current Dear ImGui frame; the command chosen in it, or 0. The
// frame shows the bar as "menu bar" "shown", and each open menu and submenu under
// "open menu" with its label ("File", "Save State...").
int draw_menu_bar(MenuInput input = MenuInput::Taken);

}  // namespace frontend
