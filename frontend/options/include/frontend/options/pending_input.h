#pragma once

// The copy of the input settings that the Input Options and Gamepad Rebind windows
// edit; Apply in either window makes all of it current.

#include <string>
#include <vector>

#include "frontend/input_settings.h"

namespace frontend::options {

struct PendingInput {
  InputSettings settings;
  bool valid = false;
};
// Main thread only.
PendingInput& pending_input();
// The pending copy becomes a copy of the current settings.
void reload_pending_input();
// Reloads only when the copy is not valid.
void ensure_pending_input();
// The whole pending copy replaces the current settings.
void commit_pending_input();
// Shows in the frame being built whether the pending copy holds changes not yet
// applied ("pending": "changed" or "none"), for the frame observer.
void show_pending_in_frame();

// The game controllers SDL knows, in device order; none gives the single entry
// "No SDL gamepad found".
struct ControllerEntry {
  std::string name;
  int device_index;  // -1: stands for no controller
};
std::vector<ControllerEntry> list_controllers();
// The name of the controller that is open, empty when none is.
std::string active_controller_name();

}  // namespace frontend::options
