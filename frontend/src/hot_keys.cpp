#include "frontend/hot_keys.h"

#include <SDL.h>

#include <atomic>

#include "frontend/game_window.h"
#include "frontend/menu_bar.h"

namespace frontend {
namespace {

std::atomic<HotKeyAction> live_replacement_toggle{nullptr};

void toggle_live_replacement() {
  if (HotKeyAction action = live_replacement_toggle.load()) action();
}

void open_texture_window() { run_menu_command(kTextureReplacement); }

struct HotKey {
  SDL_Scancode key;
  HotKeyAction action;
  bool held;
};
HotKey hot_keys[] = {
    {SDL_SCANCODE_F1, toggle_menu_bar, false},
    {SDL_SCANCODE_F2, toggle_live_replacement, false},
    {SDL_SCANCODE_F8, open_texture_window, false},
};

}  // namespace

void set_live_replacement_toggle(HotKeyAction action) { live_replacement_toggle.store(action); }

void poll_hot_keys(bool window_in_front) {
  int count = 0;
  const uint8_t* keys = SDL_GetKeyboardState(&count);
  for (HotKey& hot_key : hot_keys) {
    if (!window_in_front || keys == nullptr || hot_key.key >= count) {
      hot_key.held = false;
      continue;
    }
    const bool down = keys[hot_key.key] != 0;
    if (down && !hot_key.held) hot_key.action();
    hot_key.held = down;
  }
}

}  // namespace frontend
