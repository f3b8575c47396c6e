/*
 * Draws the main menu bar from constant tables and turns a picked item into a command number.
 * Drawing runs nothing: draw_menu_bar hands back the chosen command, or 0, and run_menu_command
 * carries it out. It tries the save slots, the load slots, the fixed commands and then the actions
 * added through register_menu_action. menu_command_available looks at the same sources to decide
 * which items are greyed out, so a new kind of command has to be added to both.
 */
#include "frontend/menu_bar.h"

#include <SDL.h>
#include <imgui.h>

#include <array>
#include <map>
#include <mutex>

#include "frontend/process_services.h"
#include "frontend/runtime_link.h"
#include "frontend/save_slots.h"
#include "platform/gui.h"

namespace frontend {
namespace {

// Ids run on from kFirstSaveSlot in slot order, because run_menu_command works out the slot number
// by subtraction.
constexpr MenuItem kSaveSlots[] = {
    {"Slot 1", kFirstSaveSlot, {}},     {"Slot 2", kFirstSaveSlot + 1, {}}, {"Slot 3", kFirstSaveSlot + 2, {}},
    {"Slot 4", kFirstSaveSlot + 3, {}}, {"Slot 5", kFirstSaveSlot + 4, {}},
};
constexpr MenuItem kLoadSlots[] = {
    {"Slot 1", kFirstLoadSlot, {}},     {"Slot 2", kFirstLoadSlot + 1, {}}, {"Slot 3", kFirstLoadSlot + 2, {}},
    {"Slot 4", kFirstLoadSlot + 3, {}}, {"Slot 5", kFirstLoadSlot + 4, {}},
};
// An entry with null text becomes a separator. An entry that opens a submenu carries command 0,
// since draw_items reports the submenu's choice and not the entry's own id.
constexpr MenuItem kFileMenu[] = {
    {"&Restart Game", kRestartGame, {}}, {nullptr, 0, {}}, {"&Save State...", 0, kSaveSlots},
    {"&Load State...", 0, kLoadSlots},   {nullptr, 0, {}}, {"E&xit", kExit, {}},
};
constexpr MenuItem kGraphicsMenu[] = {
    {"&Graphics Options...", kGraphicsOptions, {}},
    {nullptr, 0, {}},
    {"&Texture Replacement...", kTextureReplacement, {}},
    {"&Pelago Tool...", kPelagoTool, {}},
};
constexpr MenuItem kAudioMenu[] = {{"&Audio Options...", kAudioOptions, {}}};
constexpr MenuItem kControlsMenu[] = {{"&Controller Setup...", kControllerSetup, {}}};
constexpr Menu kMenus[] = {
    {"&File", kFileMenu}, {"&Graphics", kGraphicsMenu}, {"&Audio", kAudioMenu}, {"&Controls", kControlsMenu}};

std::mutex actions_mutex;
// Callers hold actions_mutex while they use the map. Being a local static, it is built on first
// use, so an action can be registered before main starts.
std::map<int, CommandAction>& registered_actions() {
  static std::map<int, CommandAction> actions;
  return actions;
}

void exit_program() {
  quit_program();
  // The close arrives as SDL's quit event; the pump asks again, which is harmless.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

struct FixedCommand {
  int command;
  CommandAction action;
};
constexpr FixedCommand kFixedCommands[] = {{kRestartGame, restart_program}, {kExit, exit_program}};

// Returns the command clicked in this frame, or 0 for none, so 0 cannot serve as a real command
// id. Submenus recurse, each level with its own label buffer.
int draw_items(std::span<const MenuItem> items) {
  int chosen = 0;
  char label[64];
  for (const MenuItem& item : items) {
    if (item.text == nullptr) {
      ImGui::Separator();
    } else if (!item.submenu.empty()) {
      if (ImGui::BeginMenu(menu_label(item.text, label, sizeof label))) {
        platform::gui::show_in_frame("open menu", label);
        if (const int command = draw_items(item.submenu))
          chosen = command;
        // ImGui wants EndMenu only after a BeginMenu that returned true.
        ImGui::EndMenu();
      }
    } else if (ImGui::MenuItem(menu_label(item.text, label, sizeof label), nullptr, false,
                               menu_command_available(item.command))) {
      chosen = item.command;
    }
  }
  return chosen;
}

}  // namespace

std::span<const Menu> menu_tree() { return kMenus; }

// Drops each '&' and cuts the text to fit, keeping one byte for the terminator, so size must be at
// least 1. With size 4, "E&xit" gives "Exi".
const char* menu_label(const char* text, char* buffer, int size) {
  int length = 0;
  for (const char* c = text; *c != '\0' && length + 1 < size; ++c) {
    if (*c != '&')
      buffer[length++] = *c;
  }
  buffer[length] = '\0';
  return buffer;
}

void register_menu_action(int command, CommandAction action) {
  std::lock_guard lock(actions_mutex);
  registered_actions()[command] = action;
}

bool menu_command_available(int command) {
  // One range spans both slot blocks, so it agrees with run_menu_command only while the load ids
  // follow the save ids without a gap.
  if (command >= kFirstSaveSlot && command < kFirstLoadSlot + kStateSlotCount)
    return true;
  for (const FixedCommand& fixed : kFixedCommands) {
    if (fixed.command == command)
      return true;
  }
  std::lock_guard lock(actions_mutex);
  return registered_actions().count(command) != 0;
}

bool run_menu_command(int command) {
  if (command >= kFirstSaveSlot && command < kFirstSaveSlot + kStateSlotCount) {
    // Slots count from 1: kFirstSaveSlot gives 1 and kFirstSaveSlot + 4 gives 5, matching the
    // labels.
    queue_save_slot(command - (kFirstSaveSlot - 1));
    return true;
  }
  if (command >= kFirstLoadSlot && command < kFirstLoadSlot + kStateSlotCount) {
    queue_load_slot(command - (kFirstLoadSlot - 1));
    return true;
  }
  for (const FixedCommand& fixed : kFixedCommands) {
    if (fixed.command == command) {
      fixed.action();
      return true;
    }
  }
  CommandAction action = nullptr;
  {
    // The action is copied out under the lock and called after its release. An action that
    // registers another or asks for availability would otherwise block on the mutex its own thread
    // holds.
    std::lock_guard lock(actions_mutex);
    if (const auto it = registered_actions().find(command); it != registered_actions().end())
      action = it->second;
  }
  if (action == nullptr)
    return false;
  action();
  return true;
}

int draw_menu_bar(MenuInput input) {
  platform::gui::show_in_frame("menu bar", "shown");
  int chosen = 0;
  char label[64];
  if (ImGui::BeginMainMenuBar()) {
    for (const Menu& menu : kMenus) {
      // A menu drawn disabled takes no input and closes when it is open.
      if (ImGui::BeginMenu(menu_label(menu.text, label, sizeof label), input == MenuInput::Taken)) {
        platform::gui::show_in_frame("open menu", label);
        if (const int command = draw_items(menu.items))
          chosen = command;
        ImGui::EndMenu();
      }
    }
    ImGui::EndMainMenuBar();
  }
  return chosen;
}

}  // namespace frontend
