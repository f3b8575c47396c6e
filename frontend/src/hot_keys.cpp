#include "frontend/hot_keys.h"

#include <atomic>

#include "frontend/game_window.h"
#include "frontend/menu_bar.h"

namespace frontend {
namespace {

std::atomic<HotKeyAction> live_replacement_toggle{nullptr};

void toggle_live_replacement() {
  if (HotKeyAction action = live_replacement_toggle.load())
    action();
}

void open_texture_window() { run_menu_command(kTextureReplacement); }

struct HotKey {
  SDL_Scancode key;
  HotKeyAction action;
};
constexpr HotKey kHotKeys[] = {
    {SDL_SCANCODE_F1, toggle_menu_bar},
    {SDL_SCANCODE_F2, toggle_live_replacement},
    {SDL_SCANCODE_F8, open_texture_window},
};

}  // namespace

void set_live_replacement_toggle(HotKeyAction action) { live_replacement_toggle.store(action); }

bool handle_hot_key(const SDL_KeyboardEvent& event) {
  for (const HotKey& hot_key : kHotKeys) {
    if (event.keysym.scancode != hot_key.key)
      continue;
    if (event.type == SDL_KEYDOWN && event.repeat == 0 && game_window_in_front())
      hot_key.action();
    return true;
  }
  return false;
}

}  // namespace frontend
