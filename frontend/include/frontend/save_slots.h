#pragma once

// The five save-state slots of the File menu, user/states/slot<n>.qvvtstate.

#include <filesystem>

namespace frontend {

inline constexpr int kStateSlotCount = 5;

// user/states, created with its parents (a failure shows later, in the request).
std::filesystem::path states_folder();
std::filesystem::path state_slot_path(int slot);

// Queue a save or load for the next game frame and tell the player the outcome. A quit
// that comes while a save waits for its frame ends the wait at once; the save's outcome
// is still told, by the thread that asked for it: a save no frame took before the quit
// is refused on standard error alone, any other refusal is held as an error of the quit
// (frontend/message_boxes.h).
void queue_save_slot(int slot);
void queue_load_slot(int slot);

// Whether a save asked for has not had its outcome told yet: the quit waits for it
// (frontend/runtime_link.h), the game's frames going on to take it.
bool slot_save_in_flight();
// The quit's end, once no frame takes a state any more and a save no frame took has been
// withdrawn (finish_state_work): a save still in flight has a moment for its answer to
// be told (a write that was under way has one by now), and one with none by then is
// told as refused by the quit, on standard error alone: its slot keeps its old state.
// Each save's outcome is told once.
void settle_slot_saves();

}  // namespace frontend
