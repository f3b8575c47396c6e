/*
 * Maps a few function keys to actions, some depending on the renderer's developer mode. The
 * window's event handler passes key events to handle_hot_key, which finds the row in kHotKeys and
 * runs its action; hot_key_action answers the same lookup without running anything.
 */
#include "frontend/hot_keys.h"

#include <atomic>

#include "frontend/game_window.h"
#include "frontend/menu_bar.h"
#include "zuvududezi/renderer_actions.h"

namespace frontend {
namespace {

// Null until set_live_replacement_toggle is called; F2 then does nothing, though its events are
// still taken.
std::atomic<HotKeyAction> live_replacement_toggle{nullptr};

void toggle_live_replacement() {
  if (HotKeyAction action = live_replacement_toggle.load())
    action();
}

void open_texture_window() { run_menu_command(kTextureReplacement); }

// In developer mode F1 belongs to the renderer's inspector: the menu bar then answers
// F10 instead.
enum class KeyMode { Always, OutsideDeveloperMode, InDeveloperMode };

struct HotKey {
  SDL_Scancode key;
  HotKeyAction action;
  KeyMode mode;
};
constexpr HotKey kHotKeys[] = {
    {SDL_SCANCODE_F1, toggle_menu_bar, KeyMode::OutsideDeveloperMode},
    {SDL_SCANCODE_F10, toggle_menu_bar, KeyMode::InDeveloperMode},
    {SDL_SCANCODE_F2, toggle_live_replacement, KeyMode::Always},
    {SDL_SCANCODE_F8, open_texture_window, KeyMode::Always},
};

const HotKey* find_hot_key(SDL_Scancode key, bool developer_mode) {
  // Names the one mode whose rows do not apply now. In developer mode the F1 row is passed over,
  // so F1 gives null and is left to others.
  const KeyMode unused = developer_mode ? KeyMode::OutsideDeveloperMode : KeyMode::InDeveloperMode;
  for (const HotKey& hot_key : kHotKeys) {
    if (hot_key.key == key && hot_key.mode != unused)
      return &hot_key;
  }
  return nullptr;
}

}  // namespace

void set_live_replacement_toggle(HotKeyAction action) { live_replacement_toggle.store(action); }

HotKeyAction hot_key_action(SDL_Scancode key, bool developer_mode) {
  const HotKey* hot_key = find_hot_key(key, developer_mode);
  return hot_key != nullptr ? hot_key->action : nullptr;
}

bool handle_hot_key(const SDL_KeyboardEvent& event) {
  if (const HotKey* hot_key = find_hot_key(event.keysym.scancode, zuvududezi::current_graphics_config().developer_mode)) {
    // Only the first press acts, and only with the game window in front. Repeats and releases
    // still return true, so the menu bar never sees part of a hot key.
    if (event.type == SDL_KEYDOWN && event.repeat == 0 && game_window_in_front())
      hot_key->action();
    return true;
  }
  return false;
}

}  // namespace frontend
