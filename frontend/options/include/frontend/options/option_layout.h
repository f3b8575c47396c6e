#pragma once

// Placing the controls of an option window and the few things the control kit
// leaves to each window.

#include <SDL.h>

namespace frontend::options {

// The next control's top-left corner, in the window's pixels.
void at(float x, float y);
// The option window with this title, or null when it has not been created.
SDL_Window* find_option_window(const char* title);
// Hides the option window with this title (its Close button).
void hide_option_window(const char* title);
// The display's warning bell.
void warning_beep();

}  // namespace frontend::options
