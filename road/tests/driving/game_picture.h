#pragma once

// Where the game's picture lies in the program's window, for the window tests that read
// its pixels on the screen.

#include <algorithm>

#include "window_tools.h"

namespace frontend::testing {

// The game's 320 x 240 picture fitted into the window at 4:3, centred: the screen
// position of the middle of a game pixel.
struct Picture {
  Geometry window;
  int x(int game_x) const { return left() + (2 * game_x + 1) * width() / 640; }
  int y(int game_y) const { return top() + (2 * game_y + 1) * height() / 480; }

 private:
  int height() const { return std::min(window.height, window.width * 3 / 4); }
  int width() const { return height() * 4 / 3; }
  int left() const { return window.x + (window.width - width()) / 2; }
  int top() const { return window.y + (window.height - height()) / 2; }
};

}  // namespace frontend::testing
