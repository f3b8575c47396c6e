#include "frontend/state_request_hold.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "frontend/runtime_link.h"
#include "platform/gui.h"

namespace frontend {
namespace {

// The file the hold waits on, set before the game starts and read by the threads that
// ask for states: made once and never destroyed, since they may ask while the process
// exits.
std::filesystem::path& hold_file = *new std::filesystem::path;
std::atomic<bool> hold_taken{false};
std::atomic<uint64_t> requests_held{0};

bool hold_file_exists() {
  std::error_code error;
  return std::filesystem::exists(hold_file, error);
}

}  // namespace

std::string apply_environment_state_request_hold() {
  const char* text = std::getenv(kHoldStateRequestsVariable);
  if (text == nullptr)
    return {};
  if (*text == '\0')
    return std::string(kHoldStateRequestsVariable) + " names no file; the state requests are asked for at once";
  hold_file = text;
  hold_taken.store(true);
  return {};
}

void hold_state_request() {
  if (!hold_taken.load() || !hold_file_exists())
    return;
  const uint64_t held = requests_held.fetch_add(1) + 1;
  if (platform::gui::frames_observed())
    platform::gui::report_view({.window = kStateRequestsView, .shown = {{"held", std::to_string(held)}}});
  while (hold_file_exists() && !quit_was_requested())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace frontend
