#pragma once

// F1 (menu bar), F2 (live texture replacement) and F8 (texture window): each acts
// once per press, only while the game window is in front. Presses are taken from
// the key-down events of the game window, so a press shorter than one pump still
// counts and a held key does not repeat. In the renderer's developer mode F1 opens the
// renderer's inspector instead, and the menu bar answers F10.

#include <SDL.h>

namespace frontend {

using HotKeyAction = void (*)();

// The F2 action belongs to the texture tools; F2 does nothing until it is set.
void set_live_replacement_toggle(HotKeyAction action);

// A key event of the game window; true when it was one of the hot keys.
bool handle_hot_key(const SDL_KeyboardEvent& event);
// What a key does in or outside developer mode; null when it is no hot key then.
HotKeyAction hot_key_action(SDL_Scancode key, bool developer_mode);

}  // namespace frontend
