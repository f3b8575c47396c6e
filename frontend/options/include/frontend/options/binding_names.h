#pragma once

// Which keys and controller inputs the player may bind, and their names.

#include <array>
#include <string>

#include "frontend/input_settings.h"

namespace frontend::options {

// Whether a key with this SDL scancode may be bound: letters, digits, the editing,
// arrow, function, keypad and modifier keys and the punctuation keys of a US layout.
bool is_bindable_scancode(int scancode);
// SDL's name for 1 .. 511; empty otherwise or when SDL has none.
std::string scancode_display_name(int32_t scancode);

inline constexpr int kBindableInputCount = 26;
// Buttons 0 to 14 without the guide button, then each axis's positive and negative
// half.
const std::array<GamepadBinding, kBindableInputCount>& bindable_inputs();
// "Button a", "lefty +", "Unknown Button", ...
std::string describe_gamepad_binding(const GamepadBinding& binding);
// The list entry that shows `binding`: the first bindable input equal to it, else 0.
int bindable_input_entry(const GamepadBinding& binding);

}  // namespace frontend::options
