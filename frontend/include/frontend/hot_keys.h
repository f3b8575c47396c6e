#pragma once

// F1 (menu bar), F2 (live texture replacement) and F8 (texture window): each acts
// once per press, only while the game window is in front.

namespace frontend {

using HotKeyAction = void (*)();

// The F2 action belongs to the texture tools; F2 does nothing until it is set.
void set_live_replacement_toggle(HotKeyAction action);

// Reads the keys after the event queue was drained.
void poll_hot_keys(bool window_in_front);

}  // namespace frontend
