/*
 * Lets an environment variable stop the game thread once a save is captured, so that its file
 * stays unwritten until a quit is asked for. The variable has to be applied first to arm the hold;
 * until then the hold returns at once.
 */
#include "frontend/state_write_hold.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "frontend/runtime_link.h"
#include "platform/gui.h"
#include "recomp/save_state.h"

namespace frontend {
namespace {

std::atomic<bool> hold_taken{false};
// The saves captured when the game thread last held (read and written on it alone).
uint64_t saves_held = 0;

}  // namespace

std::string apply_environment_state_write_hold() {
  const char* text = std::getenv(kHoldStateWritesVariable);
  if (text == nullptr)
    return {};
  if (std::string_view(text) == "1") {
    hold_taken.store(true);
    return {};
  }
  return std::string(kHoldStateWritesVariable) + " \"" + text +
         "\" is not 1; the save states' files are written at once";
}

void hold_captured_state_write() {
  if (!hold_taken.load())
    return;
  const uint64_t saved = recomp::saved_state_count();
  // An unchanged count means no save was captured since the last hold, so the game goes on.
  if (saved == saves_held)
    return;
  saves_held = saved;
  if (platform::gui::frames_observed())
    platform::gui::report_view({.window = kStateWritesView, .shown = {{"held", std::to_string(saved)}}});
  while (!quit_was_requested())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace frontend
