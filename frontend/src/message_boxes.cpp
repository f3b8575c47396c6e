#include "frontend/message_boxes.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frontend/game_window.h"
#include "frontend/modal_wait.h"
#include "frontend/quit_signals.h"
#include "frontend/runtime_link.h"
#include "platform/dialogs.h"

namespace frontend {
namespace {

// The errors that came while the program quit, each once, in the order they came. Made
// once and never destroyed: any thread may report one while the process exits.
std::mutex quit_errors_mutex;
std::vector<std::string>& quit_errors = *new std::vector<std::string>;

void hold_quit_error(const char* text) {
  std::lock_guard lock(quit_errors_mutex);
  if (std::find(quit_errors.begin(), quit_errors.end(), text) == quit_errors.end())
    quit_errors.emplace_back(text);
}

int show_box(platform::BoxKind kind, const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  // A program that is quitting puts up no more boxes: its errors wait for the quit's end.
  if (quit_was_requested() || quit_signal_pending()) {
    if (kind == platform::BoxKind::Error)
      hold_quit_error(text);
    return -1;
  }
  // The asking thread waits for the player or for the quit, so that a quit while a box
  // is on screen does not wait for it (the runtime joins the threads that ask).
  const auto result = std::make_shared<int>(-1);
  const bool answered = wait_modally([result, kind, text = std::string(text)] {
    *result = platform::show_message_box(kind, kBoxTitle, text.c_str(), game_sdl_window());
  });
  return answered ? *result : -1;
}

// A box once the runtime has quit, which a further quit ends; false when a quit ended it
// or came before it. A quit signal asks for an end without the player (the system's shut-down, say):
// then the text is on standard error alone.
bool box_after_quit(const std::string& text) {
  if (quit_signal_pending())
    return false;
  return wait_modally_after_quit(
      [text] { platform::show_message_box(platform::BoxKind::Error, kBoxTitle, text.c_str(), game_sdl_window()); });
}

}  // namespace

std::string no_display_message(const std::string& window) {
  return "Tarvolo Velt cannot show " + window + " because no display is available.";
}

int show_error_box(const char* text) { return show_box(platform::BoxKind::Error, text); }

void show_info_box(const char* text) { show_box(platform::BoxKind::Information, text); }

bool show_quit_errors() {
  std::string text;
  {
    std::lock_guard lock(quit_errors_mutex);
    for (const std::string& error : quit_errors)
      text += (text.empty() ? "" : "\n\n") + error;
    quit_errors.clear();
  }
  if (text.empty())
    return false;
  box_after_quit(text);
  return true;
}

bool show_error_box_after_quit(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  return box_after_quit(text);
}

}  // namespace frontend
