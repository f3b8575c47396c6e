#include "frontend/message_boxes.h"

#include <cstdio>
#include <memory>
#include <string>

#include "frontend/game_window.h"
#include "frontend/modal_wait.h"
#include "frontend/quit_signals.h"
#include "frontend/runtime_link.h"
#include "platform/dialogs.h"

namespace frontend {
namespace {

int show_box(platform::BoxKind kind, const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  // A program that is quitting puts up no more boxes.
  if (quit_was_requested() || quit_signal_pending())
    return -1;
  // The asking thread waits for the player or for the quit, so that a quit while a box
  // is on screen does not wait for it (the runtime joins the threads that ask).
  const auto result = std::make_shared<int>(-1);
  const bool answered = wait_modally([result, kind, text = std::string(text)] {
    *result = platform::show_message_box(kind, kBoxTitle, text.c_str(), game_sdl_window());
  });
  return answered ? *result : -1;
}

}  // namespace

int show_error_box(const char* text) { return show_box(platform::BoxKind::Error, text); }

void show_info_box(const char* text) { show_box(platform::BoxKind::Information, text); }

}  // namespace frontend
