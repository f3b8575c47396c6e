#include "frontend/message_boxes.h"

#include <cstdio>

#include "frontend/game_window.h"
#include "platform/dialogs.h"

namespace frontend {
namespace {

int show_box(platform::BoxKind kind, const char* text) {
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  return platform::show_message_box(kind, kBoxTitle, text, game_sdl_window());
}

}  // namespace

int show_error_box(const char* text) { return show_box(platform::BoxKind::Error, text); }

void show_info_box(const char* text) { show_box(platform::BoxKind::Information, text); }

}  // namespace frontend
