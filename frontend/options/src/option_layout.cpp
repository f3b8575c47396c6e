#include "frontend/options/option_layout.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <imgui.h>

#include <cstring>

#include "frontend/game_window.h"

namespace frontend::options {
namespace {

// SDL hands out window ids from 1 upwards and never reuses them; the program makes
// far fewer windows than this.
constexpr uint32_t kLastWindowId = 4096;

}  // namespace

void at(float x, float y) { ImGui::SetCursorPos(ImVec2(x, y)); }

SDL_Window* find_option_window(const char* title) {
  for (uint32_t id = 1; id <= kLastWindowId; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window != nullptr && window != game_sdl_window() && std::strcmp(SDL_GetWindowTitle(window), title) == 0) {
      return window;
    }
  }
  return nullptr;
}

void hide_option_window(const char* title) {
  if (SDL_Window* window = find_option_window(title))
    SDL_HideWindow(window);
}

void warning_beep() {
  SDL_Window* window = game_sdl_window();
  if (window == nullptr)
    return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XBell(info.info.x11.display, 0);
    XFlush(info.info.x11.display);
  }
}

}  // namespace frontend::options
