#include "frontend/options/pending_input.h"

#include <SDL.h>

#include <mutex>

#include "frontend/input_mapping.h"
#include "frontend/settings.h"
#include "platform/gui.h"

namespace frontend::options {

PendingInput& pending_input() {
  static PendingInput pending;
  return pending;
}

void reload_pending_input() {
  std::lock_guard lock(settings_mutex());
  pending_input().settings = input_settings();
  pending_input().valid = true;
}

void ensure_pending_input() {
  if (!pending_input().valid)
    reload_pending_input();
}

void commit_pending_input() {
  std::lock_guard lock(settings_mutex());
  input_settings() = pending_input().settings;
}

void show_pending_in_frame() {
  if (!platform::gui::frames_observed())
    return;
  bool changed = false;
  {
    std::lock_guard lock(settings_mutex());
    changed = pending_input().valid && !(pending_input().settings == input_settings());
  }
  platform::gui::show_in_frame("pending", changed ? "changed" : "none");
}

std::vector<ControllerEntry> list_controllers() {
  std::vector<ControllerEntry> entries;
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    if (!SDL_IsGameController(index))
      continue;
    const char* name = SDL_GameControllerNameForIndex(index);
    entries.push_back({name == nullptr || *name == '\0' ? "Gamepad" : name, index});
  }
  if (entries.empty())
    entries.push_back({"No SDL gamepad found", -1});
  return entries;
}

std::string active_controller_name() {
  const int index = active_controller_index();
  const char* name = index < 0 ? nullptr : SDL_GameControllerNameForIndex(index);
  return name == nullptr ? std::string() : std::string(name);
}

}  // namespace frontend::options
