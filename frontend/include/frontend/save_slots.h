#pragma once

// The five save-state slots of the File menu, user/states/slot<n>.qvvtstate.

#include <filesystem>

namespace frontend {

inline constexpr int kStateSlotCount = 5;

// user/states, created with its parents (a failure shows later, in the request).
std::filesystem::path states_folder();
std::filesystem::path state_slot_path(int slot);

// Queue a save or load for the next game frame and tell the player the outcome.
void queue_save_slot(int slot);
void queue_load_slot(int slot);

}  // namespace frontend
